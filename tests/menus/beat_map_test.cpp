// The beat-map screen driven headless over a stand-in for the song files: edits are tried at once
// and reach the live song and the store only on SAVE, a re-analysis keeps the edit, REMOVE asks
// first and then hides the song, and a shipped song cannot be edited.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <string>
#include <vector>

#include "beat_map/beat_map_controller.h"
#include "beat_map/beat_map_scene.h"
#include "catalogue/player_prefs_controller.h"
#include "engine/find_component.h"
#include "engine/input.h"
#include "engine/scene_object.h"
#include "engine/ui_events.h"
#include "engine/ui_text.h"
#include "menu_fixture.h"

namespace {

// The song files as a table: beats every 0.5 s from 1 s; what was saved and removed is kept.
class SongFiles : public BeatMapSongs {
 public:
  std::variant<Stored, std::string> open(const Song&) override {
    Stored s;
    for (int i = 0; i < 100; ++i) s.beats.beats.push_back(1.0 + 0.5 * i);
    s.beats.bpm = 120.0;
    s.analysis = {{"s_TimeBeat", "1#1.5"}};
    s.edit = kept;
    s.audioSeconds = 60.0;
    return s;
  }
  std::variant<Played, std::string> preview(const Stored& song,
                                            const beat_edit::BeatEdit& edit) override {
    Played p;
    for (double t : beat_edit::editedBeatTimes(song.beats.beats, edit))
      p.s_TimeBeat += (p.s_TimeBeat.empty() ? "" : "#") + std::to_string(t);
    p.distanceBeat = 0.1f;
    p.bpm = song.beats.bpm * edit.tempoScale;
    return p;
  }
  std::variant<Played, std::string> save(const Song& song,
                                         const beat_edit::BeatEdit& edit) override {
    saved.push_back(edit);
    kept = edit;
    return preview(std::get<Stored>(open(song)), edit);
  }
  std::variant<Played, std::string> saveAnalysis(const Song&,
                                                 const nlohmann::ordered_json&) override {
    ++analysesSaved;
    return Played{"2#3#4#5#6#7", 0.1f, 60.0};
  }
  std::string remove(const Song& song) override {
    removed.push_back(song.s_Name);
    return {};
  }
  std::variant<nlohmann::ordered_json, std::string> analyse(const Song&,
                                                            const Progress& progress) override {
    if (progress) progress(1.0);
    return nlohmann::ordered_json{{"s_TimeBeat", "2#3"}};
  }
  std::variant<std::vector<float>, std::string> peaks(const Song&, double) override {
    return std::vector<float>(6000, 0.5f);
  }

  beat_edit::BeatEdit kept;
  std::vector<beat_edit::BeatEdit> saved;
  std::vector<std::string> removed;
  int analysesSaved = 0;
};

class BeatMapScreen : public MenuTest {
 protected:
  BeatMapScreen() : MenuTest(2) { data->songs[1].progressKey = 1000; }
  void SetUp() override {
    MenuTest::SetUp();
    world.scenes().registerScene({scenes::kBeatMapScene, "BeatMap", scenes::buildBeatMapScene});
    world.appServices().provide<BeatMapSongs>(files);
  }
  BeatMapController& open(int song) {
    PlayerPrefsController::setBeatMapSong(song);
    loadScene(scenes::kBeatMapScene);
    screen = engine::findRootComponent<BeatMapController>(world);
    if (!screen) throw std::runtime_error("no beat-map screen");
    return *screen;
  }
  std::string note() const { return screen && screen->note ? screen->note->text : ""; }
  // Steps frames until `done`, what a worker thread brings: frames take next to no time here, so
  // the wait is counted in real time (a loaded machine is slow to run the worker).
  bool stepUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < until) {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  void waitForAnalysis(BeatMapController& c) {
    ASSERT_TRUE(stepUntil([&c] { return !c.reanalysing(); }));
  }

  BeatMapController* screen = nullptr;

  SongFiles files;
};

TEST_F(BeatMapScreen, EditsAreTriedAtOnceAndSavedToTheLiveSongAndTheFiles) {
  const std::string before = data->songs[1].s_TimeBeat;
  BeatMapController& c = open(1);
  const std::size_t beatsAtFirst = c.beats().size();
  tap("btnDoubleClick");
  tap("btnOffsetClick");  // the first offset step: -10 ms
  EXPECT_EQ(c.edit(), (beat_edit::BeatEdit{.tempoScale = 2, .offsetMs = -10}));
  EXPECT_GT(c.beats().size(), beatsAtFirst) << "the doubled map is tried on the waveform";
  EXPECT_EQ(data->songs[1].s_TimeBeat, before) << "nothing reaches the run before SAVE";
  EXPECT_TRUE(files.saved.empty());
  tap("btnDoubleClick");
  EXPECT_NE(note().find("already doubled"), std::string::npos) << note();

  tap("btnSaveClick");
  ASSERT_EQ(files.saved.size(), 1u);
  EXPECT_EQ(files.saved[0], c.edit());
  EXPECT_EQ(data->songs[1].bpm, 240.0f);
  EXPECT_EQ(data->songs[1].s_TimeBeat.substr(0, 8), "0.990000") << "the edited map is live";

  EXPECT_TRUE(stepUntil([&c] { return c.peaksShown(); })) << "the peaks come from their worker";
  tap("btnBackClick");
  frames(1);
  EXPECT_TRUE(sceneLoaded(scenes::kListSongScene));
}

TEST_F(BeatMapScreen, UndoGoesBackToTheSavedEdit) {
  files.kept = {.offsetMs = 7};
  BeatMapController& c = open(1);
  tap("btnShiftClick");
  tap("btnHalveClick");
  EXPECT_NE(note().find("(not saved)"), std::string::npos) << note();
  const std::vector<double> tried = c.beats();
  tap("btnResetClick");
  EXPECT_EQ(c.edit(), files.kept);
  EXPECT_NE(c.beats(), tried);
  EXPECT_TRUE(files.saved.empty());
}

// The waveform, 1000 px wide, stands centred 400 px above the middle of the 1080×1920 screen.
TEST_F(BeatMapScreen, TheWaveformScrollsZoomsAndMovesThePlayhead) {
  BeatMapController& c = open(1);
  const auto touch = [this](int finger, engine::TouchPhase phase, float x, float y) {
    world.input().setTouches({{finger, {x, y}, {0, 0}, phase}});
    frames(1);
    world.input().clearTouches();
  };
  ASSERT_DOUBLE_EQ(c.view().seconds, 12.0);
  // Half the waveform's width to the left: six seconds on; the view stays there.
  touch(1, engine::TouchPhase::Began, 800, 1360);
  touch(1, engine::TouchPhase::Moved, 300, 1360);
  touch(1, engine::TouchPhase::Ended, 300, 1360);
  frames(5);
  EXPECT_NEAR(c.view().firstSecond, 6.0, 1e-6);
  // A drag that begins low on the screen, off every button (where the arrow keys' finger comes
  // down), scrolls too.
  touch(100, engine::TouchPhase::Began, 540, 384);
  touch(100, engine::TouchPhase::Moved, 790, 384);
  touch(100, engine::TouchPhase::Ended, 790, 384);
  EXPECT_NEAR(c.view().firstSecond, 3.0, 1e-6);
  // A tap on the waveform's middle moves the playhead there, and the view stays.
  touch(2, engine::TouchPhase::Began, 540, 1300);
  touch(2, engine::TouchPhase::Ended, 540, 1300);
  EXPECT_NEAR(c.songSource->time(), 9.0, 0.1);
  EXPECT_NEAR(c.view().firstSecond, 3.0, 1e-6);
  // A wheel notch up zooms in around the pointer.
  world.input().setWheel({{540, 1360}, {0, 1}});
  frames(1);
  world.input().setWheel({});
  EXPECT_NEAR(c.view().seconds, 9.6, 1e-6);
  EXPECT_NEAR(c.view().timeAt(0.5), 9.0, 1e-6);
}

TEST_F(BeatMapScreen, AReanalysisKeepsTheEditAndReachesTheLiveSong) {
  files.kept = {.shiftBeats = 0.5};
  BeatMapController& c = open(1);
  tap("btnReanalyseClick");
  ASSERT_NO_FATAL_FAILURE(waitForAnalysis(c));
  EXPECT_EQ(files.analysesSaved, 1);
  EXPECT_EQ(c.edit(), (beat_edit::BeatEdit{.shiftBeats = 0.5}));
  EXPECT_EQ(data->songs[1].s_TimeBeat, "2#3#4#5#6#7");
  EXPECT_NE(note().find("your edit kept"), std::string::npos) << note();

  // An edit tried but not saved stays tried over the new analysis; the run gets the saved one.
  tap("btnDoubleClick");
  tap("btnReanalyseClick");
  ASSERT_NO_FATAL_FAILURE(waitForAnalysis(c));
  EXPECT_EQ(files.analysesSaved, 2);
  EXPECT_EQ(c.edit(), (beat_edit::BeatEdit{.tempoScale = 2, .shiftBeats = 0.5}));
  EXPECT_TRUE(files.saved.empty());
  EXPECT_EQ(data->songs[1].s_TimeBeat, "2#3#4#5#6#7");
}

TEST_F(BeatMapScreen, RemoveAsksFirstThenHidesTheSong) {
  open(1);
  tap("btnRemoveClick");
  tap("btnRemoveNoClick");
  EXPECT_TRUE(files.removed.empty());
  tap("btnRemoveClick");
  tap("btnRemoveYesClick");
  EXPECT_EQ(files.removed, std::vector<std::string>{"Song 1"});
  EXPECT_TRUE(data->songs[1].removed);
  EXPECT_FALSE(data->songs[1].hasPlayableAudio());
  frames(1);
  ASSERT_TRUE(sceneLoaded(scenes::kListSongScene));
  frames(1);
  EXPECT_TRUE(engine::findButtonsBoundTo(world, "btnPlayClick", 1).empty())
      << "the removed song has no row";
  EXPECT_EQ(engine::findButtonsBoundTo(world, "btnPlayClick", 0).size(), 1u);
}

TEST_F(BeatMapScreen, AShippedSongCannotBeEditedAndTheListOpensOnlyImportedOnes) {
  BeatMapController& c = open(0);
  tap("btnDoubleClick");
  tap("btnSaveClick");
  EXPECT_TRUE(files.saved.empty());
  EXPECT_NE(note().find("Only your own songs"), std::string::npos) << note();
  EXPECT_EQ(c.edit(), beat_edit::BeatEdit{});

  loadScene(scenes::kListSongScene);
  EXPECT_TRUE(engine::findButtonsBoundTo(world, "btnEditBeatsClick", 0).empty());
  tap("btnEditBeatsClick", 1);
  frames(1);
  EXPECT_TRUE(sceneLoaded(scenes::kBeatMapScene));
  EXPECT_EQ(PlayerPrefsController::beatMapSong(), 1);
}

}  // namespace
