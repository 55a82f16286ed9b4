// The audio calibration: the offset from the taps (matching, the count-in, too few taps, the
// median), and the screen's flow on a virtual clock: taps along the clicks set the stored offset
// and fill the ring, redo starts over, reset clears the offset and empties the ring, the pad
// pulses on each click as the player hears it, back returns to the song list.
#include "calibration/calibration_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "catalogue/player_prefs_controller.h"
#include "engine/audio.h"
#include "engine/scene_object.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "menu_fixture.h"

namespace {

using C = CalibrationController;

// A tap `late` seconds after each counted click from `first` to `last`.
std::vector<double> tapsAlong(double late, int first = C::kCountIn, int last = C::kClicks - 1) {
  // Taps come out in time order, one per click. A negative `late` puts each tap before its click,
  // and a `first` of 0 adds taps on the count-in.
  std::vector<double> taps;
  for (int i = first; i <= last; ++i) taps.push_back(C::clickTime(i) + late);
  return taps;
}

// Each case gives tap times in seconds on the metronome's clock and the offset expected in whole
// milliseconds. Late taps give a positive offset and early ones a negative: 0.030 s late gives 30,
// 0.021 s early gives -21. An empty optional means the taps were not enough to tell, which is a
// different result from an offset of 0.
TEST(CalibrationOffset, IsTheMedianOfHowLateTheCountedTapsCame) {
  std::vector<double> withOutliers = tapsAlong(0.030);
  // The indexes start at the first counted click, so 5 means click kCountIn + 5. These three taps
  // end up 0.2 s late, which would pull a mean above 30 ms but leaves the median where it was.
  for (int i : {5, 9, 13}) withOutliers[static_cast<std::size_t>(i)] += 0.17;  // three stray taps
  std::vector<double> doubled = tapsAlong(0.010);
  // Appended at the end, so this list is also out of time order.
  doubled.push_back(C::clickTime(6) + 0.200);  // a second tap on beat 6 does not count
  struct Case {
    const char* name;
    std::vector<double> taps;
    std::optional<int> offset;
  };
  // The count-in case has one tap fewer than kFewestTaps on counted clicks; its other taps fall on
  // the count-in, so it would pass the minimum only if those were counted too. The 0.280 s case
  // has plenty of taps, but none is near enough to a click to be matched.
  const Case cases[] = {
      {"late taps", tapsAlong(0.030), 30},
      {"early taps", tapsAlong(-0.021), -21},
      {"on the click", tapsAlong(0.0), 0},
      {"a few stray taps", withOutliers, 30},
      {"a beat tapped twice", doubled, 10},
      {"the count-in is not counted", tapsAlong(0.050, 0, C::kCountIn + C::kFewestTaps - 2), {}},
      {"eight taps are enough", tapsAlong(0.040, C::kCountIn, C::kCountIn + 7), 40},
      {"seven are too few", tapsAlong(0.040, C::kCountIn, C::kCountIn + 6), {}},
      {"taps far from every click", tapsAlong(0.280), {}},
      {"no taps", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(C::offsetFromTaps(c.taps), c.offset) << c.name;
}

class CalibrationScreenTest : public MenuTest {
 protected:
  C& makeScreen() {
    engine::SceneObject& o = world.createObject("Calibration");
    // The object stays inactive until the controller's fields are filled in, so the controller
    // cannot start with pointers that are still null.
    o.setActive(false);
    auto& metronome = o.addComponent<engine::AudioSource>();
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "metronome";
    // The clip runs on 0.9 s past the last click, which leaves room for a late tap on it.
    clip->length = C::clickTime(C::kClicks - 1) + 0.9;
    metronome.setClip(clip);
    auto& c = o.addComponent<C>();
    c.musicPlayer = sound;
    c.metronome = &metronome;
    c.prompt = &world.createObject("Prompt", &o).addComponent<engine::Text>();
    c.offsetLabel = &world.createObject("Offset", &o).addComponent<engine::Text>();
    c.progress = &world.createObject("Ring", &o).addComponent<engine::Image>();
    c.pulsePad = &world.createObject("Pad", &o);
    c.padGlow = &world.createObject("PadGlow", c.pulsePad).addComponent<engine::Image>();
    o.setActive(true);
    return c;
  }
  static float padSize(const C& c) { return c.pulsePad->localScale().x; }
  static float glow(const C& c) { return c.padGlow->color().a; }

  // Steps in 1 ms frames, tapping at the first frame at or after each time in `taps`.
  void playAlong(C& c, const std::vector<double>& taps, double until) {
    // At most one tap is made in a frame, and `taps` must be in rising order, since a later entry
    // waits for the one before it. The loop ends when the attempt finishes or the metronome
    // reaches `until`, so the metronome has to be running.
    std::size_t next = 0;
    while (c.metronome->time() < until && !c.finished()) {
      world.step(0.001);
      if (next < taps.size() && c.metronome->time() >= taps[next]) {
        c.btnTapClick();
        ++next;
      }
    }
  }
};

TEST_F(CalibrationScreenTest, TappingAlongStoresTheOffsetRedoKeepsItUntilItCountsAndResetClearsIt) {
  C& c = makeScreen();
  world.step(0.001);  // the start step plays the metronome
  EXPECT_EQ(c.offsetLabel->text, "Audio offset: 0 ms");
  // The limit of 100 s is just a bound far beyond the clicks; the attempt finishing is what ends
  // the loop.
  playAlong(c, tapsAlong(0.045), 100.0);
  ASSERT_TRUE(c.finished());
  EXPECT_FLOAT_EQ(c.progress->fillAmount(), 1.0f) << "every counted click tapped";
  // A tap lands on the first 1 ms frame at or after its time, so the measured offset may be up to
  // a millisecond more than 45.
  EXPECT_NEAR(PlayerPrefsController::audioOffsetMs(), 45, 1);
  EXPECT_EQ(c.offsetLabel->text,
            "Audio offset: +" + std::to_string(PlayerPrefsController::audioOffsetMs()) + " ms");

  // Redo: too few taps this time, and the stored offset stays.
  c.btnRedoClick();
  EXPECT_FALSE(c.finished());
  // Four counted taps, below the eight that are enough for an offset.
  playAlong(c, tapsAlong(0.0, C::kCountIn, C::kCountIn + 3), 100.0);
  EXPECT_TRUE(c.finished());
  EXPECT_NE(c.prompt->text.find("Too few taps"), std::string::npos) << c.prompt->text;
  EXPECT_NEAR(PlayerPrefsController::audioOffsetMs(), 45, 1);

  c.btnResetClick();
  EXPECT_EQ(PlayerPrefsController::audioOffsetMs(), 0);
  EXPECT_EQ(c.offsetLabel->text, "Audio offset: 0 ms");
  EXPECT_EQ(c.progress->fillAmount(), 0.0f) << "the taps shown were the cleared offset's";
}

TEST_F(CalibrationScreenTest, ResetDuringAnAttemptEndsItSoItStoresNothingOverTheReset) {
  PlayerPrefsController::setAudioOffsetMs(80);
  C& c = makeScreen();
  world.step(0.001);
  // This stops 0.1 s after the tenth counted click, with its tap already made. Ten taps are enough
  // for an offset, so an attempt left running would go on to store about 20 ms.
  playAlong(c, tapsAlong(0.02), C::clickTime(C::kCountIn + 9) + 0.1);
  ASSERT_FALSE(c.finished());
  ASSERT_GT(c.progress->fillAmount(), 0.5f);

  c.btnResetClick();
  EXPECT_TRUE(c.finished());
  EXPECT_FALSE(c.metronome->isPlaying());
  EXPECT_EQ(c.progress->fillAmount(), 0.0f);
  EXPECT_EQ(c.prompt->text, "Offset reset to 0 ms.");
  // Six more seconds give an attempt that had survived the reset time to finish and overwrite the
  // 0.
  for (int i = 0; i < 600; ++i) world.step(0.01);
  EXPECT_EQ(PlayerPrefsController::audioOffsetMs(), 0);
}

// The pulse is at full strength on the click itself and does not build up before it. Half-way
// through it is down to 0.25, where a straight fade would give 0.5, so it drops fastest at the
// start.
TEST(CalibrationPulse, SwellsOnEachClickAndDiesAwayBeforeTheNext) {
  const double first = C::clickTime(0);
  const double last = C::clickTime(C::kClicks - 1);
  const struct {
    const char* name;
    double heard;
    float strength;
  } cases[] = {
      {"before the first click", first - 0.001, 0.0f},
      {"on the first click", first, 1.0f},
      {"half-way through", first + C::kPulseSeconds / 2, 0.25f},
      {"at its end", first + C::kPulseSeconds, 0.0f},
      {"between clicks", (first + C::clickTime(1)) / 2, 0.0f},
      {"just before a click", C::clickTime(7) - 0.001, 0.0f},
      {"on a counted click", C::clickTime(7), 1.0f},
      {"on the last click", last, 1.0f},
      {"long after the last", last + 5.0, 0.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(C::pulseStrength(c.heard), c.strength, 1e-5f) << c.name;
}

TEST_F(CalibrationScreenTest, ThePadPulsesOnTheClickAsThePlayerHearsIt) {
  PlayerPrefsController::setAudioOffsetMs(100);  // heard 0.1 s after the song clock's click
  C& c = makeScreen();
  world.step(0.001);
  EXPECT_EQ(padSize(c), 1.0f);
  // The glow does not rest at zero, so the check further down compares the pulse with this value.
  const float resting = glow(c);
  auto stepTo = [&](double metronomeTime) {
    while (c.metronome->time() < metronomeTime) world.step(0.001);
  };
  // With the offset of 100 ms, 0.05 s after the click on the metronome is still 0.05 s before the
  // player hears it.
  stepTo(C::clickTime(C::kCountIn) + 0.05);
  EXPECT_EQ(padSize(c), 1.0f) << "the click is not heard yet";
  EXPECT_EQ(glow(c), resting);
  // The step may overshoot by up to one frame, when the pulse has already begun to fade; the
  // tolerance allows for that.
  stepTo(C::clickTime(C::kCountIn) + 0.1);
  EXPECT_NEAR(padSize(c), 1.0f + C::kPulseGrowth, 1e-3f);
  EXPECT_GT(glow(c), resting * 3.5f);
  stepTo(C::clickTime(C::kCountIn) + 0.1 + C::kPulseSeconds);
  EXPECT_EQ(padSize(c), 1.0f);

  c.btnResetClick();
  c.btnRedoClick();  // the next attempt hears the clicks on the song clock
  // With the offset back at 0 the pad is near its full size 1 ms after the click. Had the old 100
  // ms still applied, the pulse would not have begun yet.
  stepTo(C::clickTime(0) + 0.001);
  EXPECT_GT(padSize(c), 1.0f + C::kPulseGrowth * 0.9f);
}

TEST_F(CalibrationScreenTest, TheVolumesStepDownAQuarterATapAndComeBackToFull) {
  C& c = makeScreen();
  // makeScreen leaves the two volume labels unset; they are attached here before the first frame,
  // which fills in their text.
  c.musicVolumeLabel = &world.createObject("Music").addComponent<engine::Text>();
  c.effectsVolumeLabel = &world.createObject("Effects").addComponent<engine::Text>();
  frames(1);
  EXPECT_EQ(c.musicVolumeLabel->text, "MUSIC 100%") << "full until set";
  // Five taps go from 100 down to 0 and round to 100 again, and the sixth shows that the cycle
  // repeats.
  for (int expected : {75, 50, 25, 0, 100, 75}) {
    c.btnMusicVolumeClick();
    EXPECT_EQ(PlayerPrefsController::musicVolume(), expected);
    EXPECT_EQ(c.musicVolumeLabel->text, "MUSIC " + std::to_string(expected) + "%");
  }
  c.btnEffectsVolumeClick();
  EXPECT_EQ(c.effectsVolumeLabel->text, "EFFECTS 75%");
  EXPECT_EQ(PlayerPrefsController::musicVolume(), 75) << "each has its own";
  // The value is limited when it is read, so a stored 400 comes back as 100.
  world.settings().setInt(prefs_key::kMusicVolume, 400);  // a hand-edited store
  EXPECT_EQ(PlayerPrefsController::musicVolume(), 100);
}

TEST_F(CalibrationScreenTest, BackReturnsToTheSongList) {
  makeScreen();
  frames(2);
  // The key is down for one frame and up in the next, as in a short press.
  world.input().setKey(engine::Key::Back, true);
  frames(1);
  world.input().setKey(engine::Key::Back, false);
  frames(1);
  EXPECT_TRUE(sceneLoaded(1));
}

}  // namespace
