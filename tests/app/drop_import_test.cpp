// Files dropped on the game, headless: a drop of a folder on the song list imports its songs
// (analysed on the queue's threads while the game steps on), they appear in the live list and in
// the player's catalogue file, and what was not audio is named in the summary. A drop on another
// screen imports nothing and says where to drop.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/game_session.h"
#include "app/game_setup.h"
#include "app/live_song_import.h"
#include "beatmap/synthetic_song.h"
#include "catalogue/player_catalogue.h"
#include "engine/ui_text.h"
#include "song_list/item_song.h"
#include "song_list/list_song_controller.h"
#include "song_list/song_import_panel.h"
#include "support/temp_folder.h"
#include "widgets/screen_notice.h"

namespace {

namespace fs = std::filesystem;
using pulserun::GameSession;

constexpr double kStep = 1.0 / 60.0;

// Each test calls start() once, then steps the game with advance(). The session is handed a
// pointer to events and shares songs, so the tests read results straight from those two members.
class DropImport : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(music / "album");
    beat_test::writeWav(music / "album" / "First Loop.wav",
                        beat_test::drumLoop({.bpm = 120, .seconds = 24}).samples);
    beat_test::writeWav(music / "album" / "Second Loop.wav",
                        beat_test::drumLoop({.bpm = 100, .seconds = 24}).samples);
    // The one file in the folder that is not audio; it accounts for the single skip the first test
    // expects.
    std::ofstream(music / "album" / "notes.txt") << "not a song";
  }
  void start(int scene, double dropAt) {
    options.scene = scene;
    options.song = 0;
    options.dataDir = data.path();
    options.catalogue = pulserun::defaultCataloguePath();
    CatalogueLoad load = pulserun::loadGameCatalogue(options.catalogue, options.dataDir);
    ASSERT_TRUE(load.ok) << load.error;
    // Counted before the move below empties load.data. Imported songs are appended, so the first
    // new one has this index.
    shipped = static_cast<int>(load.data.songs.size());
    songs = std::make_shared<DataSong>(std::move(load.data));
    pulserun::ScriptedAction drop;
    drop.kind = pulserun::ScriptedAction::Kind::Drop;
    drop.t = dropAt;
    // The folder itself is dropped, not its files, so the import has to look inside it to find the
    // two songs.
    drop.paths = {(music / "album").string()};
    session = std::make_unique<GameSession>(options, &events);
    session->world().screen() = {540, 960};
    session->start(songs, nullptr, {drop});
  }
  // Runs one fixed step per pass, so advance(0.5) is about 30 steps and advance(kStep) exactly
  // one.
  void advance(double seconds) {
    for (double t = 0; t < seconds; t += kStep) session->advance(engine::planSteps(kStep));
  }
  SongImportPanel& panel() {
    return *session->world().findByName("SongImportPanel")->getComponent<SongImportPanel>();
  }

  test_support::TempFolder music{"pulserun-drop-music"};
  test_support::TempFolder data{"pulserun-drop-data"};
  pulserun::GameOptions options;
  std::ostringstream events;
  std::shared_ptr<DataSong> songs;
  int shipped = 0;
  // Declared last so that it is destroyed first, while the event stream and the temporary folders
  // it uses still exist.
  std::unique_ptr<GameSession> session;
};

TEST_F(DropImport, AFolderDroppedOnTheSongListImportsItsSongsIntoTheLiveListAndTheCatalogue) {
  // The drop comes at 0.5 s and the game runs to 1.0 s, so the import is checked about half a
  // second of game time after it began.
  start(1, 0.5);
  advance(1.0);
  EXPECT_NE(events.str().find("\"drop\""), std::string::npos) << events.str();
  ASSERT_TRUE(panel().importing());
  // The game steps on while the queue works; give it two minutes of real time at most.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  // The limit is in real time because the analysis threads do not follow the game clock; each pass
  // is one game step and a 5 ms wait.
  while (panel().importing() && std::chrono::steady_clock::now() < giveUp) {
    advance(kStep);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_FALSE(panel().importing()) << "the import did not finish";

  ASSERT_EQ(static_cast<int>(songs->songs.size()), shipped + 2) << events.str();
  auto* list =
      session->world().findByName("ListSongController")->getComponent<ListSongController>();
  // A set, so either song may finish first and take the first new row.
  std::set<std::string> listed;
  for (int i = shipped; i < shipped + 2; ++i) {
    const Song& song = songs->songs[static_cast<std::size_t>(i)];
    EXPECT_TRUE(song.hasPlayableAudio()) << song.s_Name;
    // An imported song's id must equal its index in the live list, continuing on from the shipped
    // songs.
    EXPECT_EQ(song.id, i);
    ASSERT_NE(list->row(i), nullptr) << i;
    listed.insert(list->row(i)->name->text);
  }
  EXPECT_EQ(listed, (std::set<std::string>{"First Loop", "Second Loop"}));

  // The player's file holds the imported songs alone, hence 2 here against shipped + 2 in the live
  // list.
  std::ifstream file(playerCataloguePath(data.path()));
  const nlohmann::json catalogue = nlohmann::json::parse(file);
  ASSERT_EQ(catalogue["songs"].size(), 2u);
  EXPECT_EQ(panel().addedCount(), 2);
  EXPECT_EQ(panel().skippedCount(), 1);
  auto text = [this](const char* name) {
    return session->world().findByName(name)->getComponent<engine::Text>()->text;
  };
  EXPECT_EQ(text("txtImportHeading"), "ADDED 2 SONGS");
  EXPECT_EQ(text("txtImportDetail"), "Skipped 1: notes.txt: not audio");
}

TEST_F(DropImport, ADropOnTheRunImportsNothingAndSaysWhereToDrop) {
  // Dropped at 0.2 s and checked at about 0.5 s, well inside the second and a half a notice lasts.
  start(2, 0.2);
  advance(0.5);
  EXPECT_TRUE(session->notice().showing());
  EXPECT_FALSE(session->importer()->busy());
  EXPECT_FALSE(fs::exists(playerCataloguePath(data.path())));
  EXPECT_EQ(static_cast<int>(songs->songs.size()), shipped);
}

}  // namespace
