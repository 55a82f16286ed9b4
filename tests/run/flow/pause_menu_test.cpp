// Pausing a run: the pause screen stops the game's time and the song together, Resume counts in
// three beats and then both go on in step, so that every later arrival and catch is as it would
// have been; each moment of a run (the intro flight, a fever, the first fever's freeze, a death,
// the continue offer, the win) does what fits it; keys open and close the screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/ui_text.h"
#include "run/flow/pause_menu.h"
#include "run/held_run_fixture.h"
#include "run/run_scene_fixture.h"
#include "run/track/control_music.h"

namespace {

constexpr double kStep = 1.0 / 60;

// A run of the fixture's song with the events it reports, played by a careful player.
class PauseTest : public test_support::RunSceneTest {
 public:
  void TestBody() override {}
  using RunSceneTest::controller;
  using RunSceneTest::handedOver;
  using RunSceneTest::tap;
  using RunSceneTest::tapToPlay;
  using RunSceneTest::world;
  void SetUp() override {
    if (hintSeen) world.settings().setInt("landau", 1);
    RunSceneTest::SetUp();
    world.events().setListener([this](const std::string& name, const engine::event::Fields& f) {
      events.push_back({name, f});
    });
  }

  PauseMenu& menu() const { return run().pauseMenu; }
  ControlMusic& music() const { return run().beatTrack; }
  void play(double s) {
    for (long i = 0; i < std::lround(s / kStep); ++i) {
      test_support::followItem(controller());
      world.step(kStep);
    }
  }
  std::size_t count(const std::string& name) const {
    std::size_t n = 0;
    for (const auto& e : events) n += e.name == name;
    return n;
  }
  // Where the run stands: the runner's z, the song's time, the beat cursor, the game's time.
  std::vector<double> where() const {
    return {controller().object().position().z, music().songTime(),
            static_cast<double>(controller().state().beatCursor), world.time().time()};
  }
  bool shows(const engine::SceneObject* part) const { return part && part->activeInHierarchy(); }

  bool hintSeen = true;
  std::vector<run_test::Reported> events;
};

class PauseMenuTest : public PauseTest {
 protected:
  void SetUp() override { PauseTest::SetUp(); }
};

TEST_F(PauseMenuTest, StandsStillThenCountsInThreeBeatsAndGoesOnWithTheSong) {
  tapToPlay();
  play(3.0);
  ASSERT_TRUE(tap("btnPauseClick"));
  ASSERT_EQ(menu().showing(), PauseMenu::Showing::PauseScreen);
  world.step(kStep);  // the step the pause began in has gone on
  const std::vector<double> paused = where();
  play(2.0);
  EXPECT_EQ(where(), paused);
  EXPECT_FALSE(music().songSource->isPlaying());
  EXPECT_TRUE(shows(menu().overlay));
  EXPECT_FALSE(shows(menu().pauseButton));

  // 100 beats a minute is slower than the count-in goes: three beats of 0.5 s.
  ASSERT_TRUE(tap("btnResumeClick"));
  EXPECT_FALSE(shows(menu().overlay));
  play(1.5 - 2 * kStep);
  EXPECT_EQ(where(), paused);
  EXPECT_EQ(menu().countIn->text, "1");
  EXPECT_EQ(menu().showing(), PauseMenu::Showing::CountIn);
  play(2 * kStep);
  EXPECT_EQ(menu().showing(), PauseMenu::Showing::Nothing);
  EXPECT_TRUE(shows(menu().pauseButton));
  play(0.5);
  const std::vector<double> after = where();
  EXPECT_NEAR(after[0] - paused[0], 15.0 * 0.5, 0.6);  // on at its speed
  EXPECT_NEAR(after[1] - paused[1], after[3] - paused[3], 1e-6) << "the song and the run in step";
}

struct ValueText {
  std::string operator()(engine::event::Null) const { return "null"; }
  std::string operator()(bool b) const { return b ? "true" : "false"; }
  std::string operator()(std::int64_t i) const { return std::to_string(i); }
  std::string operator()(double d) const {
    std::ostringstream out;
    out.precision(17);
    out << d;
    return out.str();
  }
  std::string operator()(const std::string& s) const { return s; }
  std::string operator()(const std::vector<double>& v) const {
    std::string all;
    for (double d : v) all += (*this)(d) + ",";
    return all;
  }
};

// Everything the run reports but the pause's own events, for comparing runs.
std::vector<std::string> runReport(const PauseTest& t) {
  std::vector<std::string> lines;
  for (const auto& e : t.events) {
    if (e.name == "pause" || e.name == "resume" || e.name == "count_in") continue;
    std::string line = e.name;
    for (const auto& [key, value] : e.fields)
      if (key != "musicTime") line += " " + key + "=" + std::visit(ValueText{}, value);
    lines.push_back(line);
  }
  return lines;
}

// The same careful run (to its result), once straight through and once paused at `pauseAt` for
// `pauseFor` real seconds: every arrival, catch and the result come out the same.
TEST(PausedRun, EveryLaterArrivalAndCatchIsAsWithoutThePause) {
  auto playThrough = [](double pauseAt, double pauseFor, bool byKey) {
    auto t = std::make_unique<PauseTest>();
    t->SetUp();
    t->tapToPlay();
    if (pauseAt > 0.0) {
      t->play(pauseAt);
      // Pressed during a step, as a window's player presses: a key read by the pause screen's
      // frame step, or a tap that reaches the button before the run's frame step.
      if (byKey) {
        t->world.input().setKey(engine::Key::Pause, true);
      } else {
        t->world.beforeFrame = [](engine::World& w) {
          engine::findButtonsBoundTo(w, "btnPauseClick").at(0)->click();
          w.beforeFrame = {};
        };
      }
      t->play(kStep);
      t->world.input().setKey(engine::Key::Pause, false);
      EXPECT_TRUE(t->controller().state().paused);
      t->play(pauseFor);
      EXPECT_TRUE(t->tap("btnResumeClick"));
    }
    for (int i = 0; i < 60 * 60 && t->count("result") == 0; ++i) t->play(kStep);
    return t;
  };
  const auto straight = playThrough(0.0, 0.0, false);
  const std::vector<std::string> expected = runReport(*straight);
  // The careful player gets through a fever and a shield and falls at the 36th beat.
  ASSERT_GT(straight->count("arrival"), 30u);
  ASSERT_EQ(straight->count("fever_end"), 1u);
  ASSERT_EQ(straight->count("result"), 1u);
  // Early on, in the fever, just before the fall.
  for (const double pauseAt : {2.0, 14.0, 20.5}) {
    SCOPED_TRACE("paused at " + std::to_string(pauseAt));
    const auto paused = playThrough(pauseAt, 2.5, pauseAt > 10.0);
    EXPECT_EQ(paused->count("pause"), 1u);
    EXPECT_EQ(runReport(*paused), expected);
  }
}

// A moment when the runner stands still: the pause holds what waits in the game's time, and
// Resume lets it go on at once, without a count-in.
TEST_F(PauseMenuTest, BeforeTheTapTheIntroFlightWaitsOutThePause) {
  play(0.5);
  ASSERT_TRUE(menu().open());
  play(5.0);
  EXPECT_FALSE(shows(engine::findButtonsBoundTo(world, "CLickToPlay").empty()
                         ? nullptr
                         : &engine::findButtonsBoundTo(world, "CLickToPlay")[0]->object()));
  ASSERT_TRUE(tap("btnResumeClick"));
  EXPECT_EQ(menu().showing(), PauseMenu::Showing::Nothing);
  EXPECT_EQ(count("count_in"), 0u);
  tapToPlay();
  EXPECT_TRUE(controller().state().moving);
}

TEST_F(PauseMenuTest, AFallenCharacterWaitsItsThreeSecondsOfGameTimeForTheOffer) {
  tapToPlay();
  play(1.0);
  controller().MainDie();
  play(1.0);
  ASSERT_TRUE(menu().open());
  play(5.0);
  EXPECT_EQ(count("offer"), 0u);
  ASSERT_TRUE(tap("btnResumeClick"));
  EXPECT_EQ(count("count_in"), 0u);
  play(1.9);
  EXPECT_EQ(count("offer"), 0u);
  play(0.2);
  EXPECT_EQ(count("offer"), 1u);
}

TEST_F(PauseMenuTest, TheContinueOfferKeepsItsTimeAndTheResultPanelHasNothingToPause) {
  tapToPlay();
  play(1.0);
  controller().MainDie();
  play(3.1);
  ASSERT_EQ(count("offer"), 1u);
  ASSERT_TRUE(menu().open());
  play(10.0);
  EXPECT_EQ(count("gameover"), 0u);
  ASSERT_TRUE(tap("btnResumeClick"));
  play(6.0);
  ASSERT_EQ(count("gameover"), 1u);
  EXPECT_FALSE(menu().open());
  EXPECT_FALSE(controller().state().paused);
  EXPECT_FALSE(menu().answersPauseKey());
}

TEST_F(PauseMenuTest, AFeverGoesOnWithItsBeatsAfterTheCountIn) {
  tapToPlay();
  play(2.0);
  controller().GodMode();
  play(0.5);
  ASSERT_TRUE(controller().state().feverOn);
  const int arrivals = controller().fever().arrivals();
  ASSERT_TRUE(menu().open());
  play(3.0);
  EXPECT_EQ(controller().fever().arrivals(), arrivals);
  ASSERT_TRUE(tap("btnResumeClick"));
  EXPECT_EQ(count("count_in"), 1u);
  play(1.5);
  EXPECT_TRUE(controller().state().feverOn);
  play(5 * 0.6);
  EXPECT_EQ(count("fever_end"), 1u);
}

TEST_F(PauseMenuTest, TheWinSequenceResumesWhereItStood) {
  tapToPlay();
  play(2.0);
  controller().Win();
  play(1.0);
  ASSERT_TRUE(menu().open());
  play(10.0);
  EXPECT_EQ(count("result"), 0u);
  ASSERT_TRUE(tap("btnResumeClick"));
  play(1.5 + 3.8);
  EXPECT_EQ(count("result"), 1u);
}

class FirstFeverPauseTest : public PauseTest {
 protected:
  void SetUp() override {
    hintSeen = false;
    PauseTest::SetUp();
  }
};

// The freeze lasts a second of real time that is not paused; a pause during it holds it, and
// after Resume the rest of the freeze runs out before the song and the time go on.
TEST_F(FirstFeverPauseTest, AFreezeWaitsOutThePauseAndThenItsRest) {
  tapToPlay();
  play(2.0);
  controller().GodMode();
  for (int i = 0; i < 120 && count("hint_freeze") == 0; ++i) play(kStep);
  ASSERT_EQ(count("hint_freeze"), 1u);
  play(0.4);
  ASSERT_TRUE(menu().open());
  play(3.0);
  EXPECT_FALSE(controller().state().moving);
  ASSERT_TRUE(tap("btnResumeClick"));
  EXPECT_EQ(count("count_in"), 0u) << "a runner held by the freeze does not need the beats";
  EXPECT_EQ(world.time().timeScale(), 0.0f) << "the freeze still holds";
  play(0.5);
  EXPECT_FALSE(controller().state().moving);
  EXPECT_FALSE(music().songSource->isPlaying());
  play(0.2);
  EXPECT_TRUE(controller().state().moving);
  EXPECT_TRUE(music().songSource->isPlaying());
  EXPECT_EQ(world.time().timeScale(), 1.0f);
}

TEST_F(PauseMenuTest, ThePauseKeyOpensResumesAndInTheCountInOpensAgain) {
  tapToPlay();
  play(1.0);
  auto press = [this](engine::Key key) {
    world.input().setKey(key, true);
    world.step(kStep);
    world.input().setKey(key, false);
  };
  press(engine::Key::Back);
  ASSERT_EQ(menu().showing(), PauseMenu::Showing::PauseScreen);
  press(engine::Key::Pause);
  ASSERT_EQ(menu().showing(), PauseMenu::Showing::CountIn);
  play(0.6);
  press(engine::Key::Pause);
  EXPECT_EQ(menu().showing(), PauseMenu::Showing::PauseScreen);
  EXPECT_TRUE(controller().state().paused);
  EXPECT_FALSE(shows(&menu().countIn->object()));
}

TEST_F(PauseMenuTest, SettingsOpenOverThePauseScreenAndAnOffsetMovesTheRunAtOnce) {
  tapToPlay();
  play(2.0);
  ASSERT_TRUE(tap("btnPauseClick"));
  world.step(kStep);
  const double heardBefore = music().songTime();
  ASSERT_TRUE(tap("btnPauseSettingsClick"));
  ASSERT_TRUE(tap("btnAudioOffsetPlus10Click"));
  ASSERT_TRUE(tap("btnAudioOffsetPlus10Click"));
  EXPECT_NEAR(music().songTime(), heardBefore - 0.020, 1e-9) << "the song is read 20 ms earlier";
  EXPECT_EQ(world.settings().getInt("audioOffsetMs"), 20);

  // The back key closes the settings, and only then the pause screen.
  world.input().setKey(engine::Key::Back, true);
  world.step(kStep);
  world.input().setKey(engine::Key::Back, false);
  EXPECT_EQ(menu().showing(), PauseMenu::Showing::PauseScreen);
  EXPECT_FALSE(shows(world.findByName("SettingsPanel")));
  world.input().setKey(engine::Key::Back, true);
  world.step(kStep);
  world.input().setKey(engine::Key::Back, false);
  EXPECT_EQ(menu().showing(), PauseMenu::Showing::CountIn);
}

TEST_F(PauseMenuTest, RetryPlaysTheSongAgainWithTheTimeRunning) {
  tapToPlay();
  play(1.0);
  ASSERT_TRUE(menu().open());
  ASSERT_TRUE(tap("btnPauseRetryClick"));
  world.step(kStep);
  EXPECT_EQ(world.time().timeScale(), 1.0f);
  EXPECT_FALSE(controller().state().paused);
  EXPECT_EQ(controller().state().beatCursor, 0);
  EXPECT_TRUE(controller().state().dead) << "a fresh run, waiting for its tap";
  EXPECT_TRUE(engine::findButtonsBoundTo(world, "btnPauseSettingsClick").empty());
}

TEST_F(PauseMenuTest, TheCountInBeatIsTheSongsHeldTo120To300AMinute) {
  struct Case {
    float gap;
    double beat;
  };
  for (const Case c : {Case{0.6f, 0.5}, Case{0.4f, 0.4}, Case{0.3f, 0.3}, Case{0.15f, 0.2}}) {
    for (int i = 0; i < static_cast<int>(music().beatGaps().size()); ++i)
      music().setGapBefore(i, c.gap);
    EXPECT_NEAR(menu().countInBeatSeconds(), c.beat, 1e-6) << "beats " << c.gap << " s apart";
  }
}

}  // namespace
