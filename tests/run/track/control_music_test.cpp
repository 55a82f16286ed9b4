// The beat track as a run scene makes it: chosen song, filtered beats, counts and soda draws, and
// the song's playback; and the menu music player's preview rule.
#include <gtest/gtest.h>

#include "catalogue/player_prefs_controller.h"
#include "catalogue/sound_manager.h"
#include "engine/world.h"
#include "run/track/control_music.h"

namespace {

// Joins n beat times with '#', the form the track parses: beats(3, 0.5f) gives
// "0.500000#1.000000#1.500000". The mark goes before each number but the first, so no empty entry
// stands at either end.
std::string beats(int n, float gap) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += (i > 1 ? "#" : "") + std::to_string(i * gap);
  return s;
}

class BeatTrackTest : public ::testing::Test {
 protected:
  // Tests pick a song by its place in this list: 0 short, 1 filtered, 2 hundred, 3 spaced. A song
  // put anywhere but at the end shifts the numbers that the tests pass to makeTrack and PlayMusic.
  void SetUp() override {
    auto data = std::make_shared<DataSong>();
    auto add = [&](std::string name, std::string timeBeat, float distance, double length) {
      Song s;
      s.s_Name = std::move(name);
      s.s_TimeBeat = std::move(timeBeat);
      s.distanceBeat = distance;
      auto clip = std::make_shared<engine::AudioClip>();
      // The parameter was moved from above, so the clip takes its name from the song.
      clip->name = s.s_Name;
      clip->length = length;
      s.audio = clip;
      data->songs.push_back(s);
    };
    add("short", "1#2#3", 0.5f, 10);
    add("filtered", "0.2#0.6#0.7#1.0", 0.3f, 10);
    add("hundred", beats(100, 0.5f), 0.3f, 60);
    add("spaced", " 1.5 # 2.5 ", 0.0f, 10);
    engine::SceneObject& player = world.createObject("SoundManager");
    sound = &player.addComponent<SoundManager>();
    sound->dataSong = data;
    sound->music = &player.addComponent<engine::AudioSource>();
  }

  // The choice is stored first and the object stays inactive until its fields are filled, because
  // activating it runs the set-up, which looks up the chosen song and hands its clip to the
  // source. Tracks made by earlier calls stay in the world.
  ControlMusic& makeTrack(int song) {
    PlayerPrefsController::setMusicPlay(song);
    engine::SceneObject& obj = world.createObject("ControlMusic");
    obj.setActive(false);
    auto& source = obj.addComponent<engine::AudioSource>();
    auto& track = obj.addComponent<ControlMusic>();
    track.songSource = &source;
    track.musicPlayer = sound;
    obj.setActive(true);  // the set-up runs as the object is created
    return track;
  }

  engine::World world;
  SoundManager* sound = nullptr;
};

TEST_F(BeatTrackTest, SetUpTakesTheChosenSongAndDerivesTheCounts) {
  ControlMusic& t = makeTrack(0);
  EXPECT_EQ(t.beatTimeText(), "1#2#3");
  EXPECT_EQ(t.beatTimes(), (std::vector<float>{1, 2, 3}));
  // The first gap counts from zero, so three beats give three gaps.
  EXPECT_EQ(t.beatGaps(), (std::vector<float>{1, 1, 1}));
  EXPECT_EQ(t.beatCount(), 3);
  EXPECT_EQ(t.feverThreshold(), 1);
  EXPECT_EQ(t.feverLength(), 5);
  EXPECT_EQ(t.songClip()->name, "short");
  EXPECT_EQ(t.songSource->clip(), t.songClip());
  EXPECT_FALSE(t.songSource->isPlaying());
}

// With a least gap of 0.3, 0.2 is dropped, 0.6 kept, 0.7 dropped (0.1 after 0.6) and 1.0 kept. Its
// gap is 0.4, from 0.6, and not 0.3, from the dropped 0.7.
TEST_F(BeatTrackTest, TheGapIsMeasuredFromTheLastKeptBeat) {
  ControlMusic& t = makeTrack(1);
  EXPECT_EQ(t.parsedTimes().size(), 4u);
  EXPECT_EQ(t.beatTimes(), (std::vector<float>{0.6f, 1.0f}));
  // Written as a subtraction because the vectors compare exactly, and 1.0f - 0.6f is not the same
  // float as 0.4f.
  EXPECT_EQ(t.beatGaps(), (std::vector<float>{0.6f, 1.0f - 0.6f}));
}

TEST_F(BeatTrackTest, WhiteSpaceAroundNumbersParses) {
  ControlMusic& t = makeTrack(3);
  EXPECT_EQ(t.beatTimes(), (std::vector<float>{1.5f, 2.5f}));
}

TEST_F(BeatTrackTest, SodaBeatsAreDrawnInTheirRanges) {
  for (int run = 0; run < 40; ++run) {
    // A different seed each pass varies the draws, yet a failure can be repeated.
    world.random().reseed(static_cast<std::uint64_t>(run));
    ControlMusic& t = makeTrack(2);
    EXPECT_GE(t.sodaBeats()[0], 5);
    EXPECT_LE(t.sodaBeats()[0], 9);
    EXPECT_GE(t.sodaBeats()[1], 15);
    EXPECT_LE(t.sodaBeats()[1], 24);
    EXPECT_GE(t.sodaBeats()[2], 28);
    EXPECT_LE(t.sodaBeats()[2], 92);
  }
  // A short song's third range is reversed: the draw stays between the bounds.
  ControlMusic& t = makeTrack(0);
  EXPECT_GE(t.sodaBeats()[2], -4 + 1);
  EXPECT_LE(t.sodaBeats()[2], 28);
}

TEST_F(BeatTrackTest, PauseResumesWhereItWasAndContinueSeeksThenPlays) {
  ControlMusic& t = makeTrack(2);
  t.PlayMusic();
  for (int i = 0; i < 60; ++i) world.step(1.0 / 60);
  t.PauseMusic();
  for (int i = 0; i < 30; ++i) world.step(1.0 / 60);
  t.PlayMusic();
  // The 60 frames played make 1 s; the 30 paused frames add nothing.
  EXPECT_NEAR(t.songSource->time(), 1.0, 1e-6);
  t.StopMusic();
  EXPECT_FALSE(t.songSource->isPlaying());
  t.ContinueMusic(12.5f);
  EXPECT_TRUE(t.songSource->isPlaying());
  EXPECT_NEAR(t.songSource->time(), 12.5, 1e-6);
}

TEST_F(BeatTrackTest, TheRunReadsTheSongEarlierByTheStoredAudioOffset) {
  struct Case {
    int stored, applied;  // milliseconds
  };
  for (const Case& c :
       {Case{0, 0}, Case{40, 40}, Case{-25, -25}, Case{9000, 500}, Case{-9000, -500}}) {
    world.settings().setInt(prefs_key::kAudioOffset, c.stored);
    ControlMusic& t = makeTrack(2);
    t.PlayMusic();
    for (int i = 0; i < 120; ++i) world.step(1.0 / 60);
    EXPECT_NEAR(t.songTime(), t.songSource->time() - c.applied / 1000.0, 1e-9) << c.stored;
    // A revival resumes the stopped sound where the run's clock says, offset added back.
    t.StopMusic();
    t.ContinueMusic(10.0f);
    EXPECT_NEAR(t.songTime(), 10.0, 1e-6) << c.stored;
  }
}

// The player remembers the song by index, and stopping does not clear that memory; only after
// forgetSongHandedOver does the same index start again. A different index starts at once, with the
// second argument deciding whether it loops.
TEST_F(BeatTrackTest, MenuPlayerDoesNotRestartTheSongLastHandedOver) {
  sound->PlayMusic(2, true);
  sound->PlayMusic(2, true);
  EXPECT_EQ(sound->music->playCount(), 1);
  sound->StopMusic();
  sound->PlayMusic(2, true);  // still the song last handed over: stays silent
  EXPECT_FALSE(sound->music->isPlaying());
  sound->forgetSongHandedOver();
  sound->PlayMusic(2, true);
  EXPECT_TRUE(sound->music->isPlaying());
  EXPECT_TRUE(sound->music->loop());
  sound->PlayMusic(3, false);
  EXPECT_EQ(sound->music->clip()->name, "spaced");
  EXPECT_FALSE(sound->music->loop());
  EXPECT_EQ(sound->songHandedOver(), 3);
}

// Each playback call has to tolerate a null source. Registration as a service and persistence
// across scenes do not depend on it.
TEST_F(BeatTrackTest, MenuPlayerWithoutASourceDoesNothing) {
  sound->music = nullptr;
  sound->StopMusic();
  sound->PauseMusic();
  sound->UnPauseMusic();
  sound->PlayMusic(1, true);
  EXPECT_EQ(world.appServices().find<SoundManager>(), sound);
  EXPECT_TRUE(sound->object().persistent());
}

}  // namespace
