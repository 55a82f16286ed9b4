// `pulserun songs`: the list shows the shipped songs and then the player's imported ones with
// the tempo of the music, the beats and whether each is free or locked, in a player's words;
// remove takes an imported song out with its audio copy, and its progress key is never handed
// out again; a shipped or unknown song cannot be removed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game_setup.h"
#include "app/import_command.h"
#include "app/songs_command.h"
#include "beatmap/map_tempo.h"
#include "beatmap/synthetic_song.h"
#include "catalogue/beat_time_string.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Runs the songs command in process against two temporary folders: one with a drum loop and a
// shipped catalogue, the other the player's data. SetUp writes the first, and importLoop fills the
// second through the real import command, so list and remove work on what import itself wrote.
// Exit status and both output streams come back together in an Outcome, and listed() turns a JSON
// listing into rows that keep the catalogue's order.
struct Outcome {
  int status;
  std::string out, err;
};

Outcome songs(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = pulserun::songsCommand(args, out, err);
  return {status, out.str(), err.str()};
}

class SongsCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    beat_test::writeWav(music / "loop.wav", beat_test::drumLoop({.bpm = 150}).samples);
    // A shipped catalogue of two songs, one an exact map of quarters and eighths at 100 BPM.
    std::string map;
    for (int i = 0; i < 40; ++i)
      map += (i ? "#" : "") + std::to_string(2.0 + i * 0.3 * (i % 3 ? 1 : 2));
    nlohmann::json shippedSongs = nlohmann::json::array();
    for (const char* name : {"First", "Second"})
      shippedSongs.push_back({{"s_Name", name},
                              {"typeSong", "Default"},
                              {"distanceBeat", 0.25},
                              {"s_TimeBeat", map},
                              {"audio", "loop.wav"}});
    std::ofstream(music / "shipped.json") << nlohmann::json{{"songs", shippedSongs}}.dump();
  }
  // Each song from a file of its own: the same bytes twice would be skipped as imported already.
  void importLoop(const std::string& name) {
    const fs::path file = music / ("loop" + std::to_string(++imported_) + ".wav");
    beat_test::writeWav(file,
                        beat_test::drumLoop({.bpm = 150, .seconds = 29.0 + imported_}).samples);
    std::ostringstream out, err;
    ASSERT_EQ(pulserun::importCommand(
                  {file.string(), "--name", name, "--data-dir", data.path().string()}, out, err),
              0)
        << err.str();
    ASSERT_THAT(out.str(), HasSubstr("added \"" + name + "\""));
  }
  int imported_ = 0;
  std::vector<std::string> dataDir() const { return {"--data-dir", data.path().string()}; }
  nlohmann::json listed() {
    const Outcome r = songs({"list", "--json", "--catalogue", (music / "shipped.json").string(),
                             "--data-dir", data.path().string()});
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
  }

  test_support::TempFolder music{"pulserun-music"};
  test_support::TempFolder data{"pulserun-data"};
};

TEST_F(SongsCommand, ListsTheShippedSongsThenTheImportedOnes) {
  importLoop("Mine");
  const nlohmann::json rows = listed();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["name"], "First");
  EXPECT_EQ(rows[0]["from"], "shipped");
  EXPECT_NEAR(rows[0]["bpm"].get<double>(), 100.0, 0.1) << "the tempo whose eighths the map fits";
  EXPECT_EQ(rows[2]["name"], "Mine");
  EXPECT_EQ(rows[2]["index"], 2);
  EXPECT_EQ(rows[2]["from"], "imported");
  EXPECT_NEAR(rows[2]["bpm"].get<double>(), 150.0, 0.5);
  EXPECT_EQ(rows[2]["state"], "free");
  EXPECT_EQ(rows[2]["beats"], 72) << "every beat kept at 150 BPM";
  EXPECT_EQ(rows[2]["title"], "Mine");
  EXPECT_EQ(rows[2]["artist"], "") << "a WAV written without tags";
  EXPECT_NEAR(rows[2]["seconds"].get<double>(), 30.0, 0.1);
  EXPECT_EQ(rows[2]["cover"], false);

  const Outcome text = songs({"list", "--catalogue", (music / "shipped.json").string(),
                              "--data-dir", data.path().string()});
  EXPECT_THAT(text.out,
              ::testing::ContainsRegex("Mine +imported +1(49\\.9|50\\.0) +72/72 +free\n"));
}

// The tempo the import prints is the one the list shows: the import keeps it with the song.
TEST_F(SongsCommand, AnImportedSongsTempoIsTheOneTheImportPrinted) {
  std::ostringstream out, err;
  ASSERT_EQ(pulserun::importCommand({(music / "loop.wav").string(), "--name", "Mine", "--data-dir",
                                     data.path().string()},
                                    out, err),
            0)
      << err.str();
  const std::string printed = out.str().substr(0, out.str().find(" BPM"));
  const nlohmann::json rows = listed();
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.1f", rows[2]["bpm"].get<double>());
  EXPECT_EQ("loop.wav: " + std::string(shown), printed);
}

// Each row says what the song list shows of it: free, locked until a video is watched, locked
// for want of audio, or a song that cannot be played (its messages follow the table).
TEST_F(SongsCommand, TheStateSaysWhatThePlayerSees) {
  std::ifstream in(music / "shipped.json");
  nlohmann::json catalogue = nlohmann::json::parse(in);
  in.close();
  nlohmann::json& list = catalogue["songs"];
  list[1]["typeSong"] = "Ad";
  list.push_back(list[0]);
  list.back()["s_Name"] = "Coming Soon";
  list.back()["typeSong"] = "Ad";
  list.back().erase("audio");
  list.push_back(list[0]);
  list.back()["s_Name"] = "Broken";
  list.back()["distanceBeat"] = "wide";
  list[0]["typeSong"] = "Currency_Soft";
  std::ofstream(music / "shipped.json") << catalogue.dump();

  const nlohmann::json rows = listed();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0]["state"], "free") << "Currency_Soft plays as free";
  EXPECT_EQ(rows[1]["state"], "locked (video)");
  EXPECT_EQ(rows[2]["state"], "locked (no audio yet)");
  EXPECT_EQ(rows[3]["state"], "cannot be played");
  EXPECT_EQ(rows[1]["typeSong"], "Ad") << "the catalogue's own value stays in the JSON";
  EXPECT_EQ(rows[3]["errors"].size(), 1u);

  const Outcome text = songs({"list", "--catalogue", (music / "shipped.json").string(),
                              "--data-dir", data.path().string()});
  EXPECT_THAT(text.out, HasSubstr(" locked (video)\n"));
  EXPECT_THAT(text.out, HasSubstr(" cannot be played (see below)\n"));
  EXPECT_THAT(text.out, Not(HasSubstr("Default")));
  EXPECT_THAT(text.err, HasSubstr("song 3 \"Broken\": distanceBeat is the text \"wide\""));
}

// The list shows the tempo the songs are composed at (tools/songgen/songs.json), and a map read
// without the catalogue's word for it comes to the same: the shipped maps hold sixteenths,
// swung eighths and half-time bars that fit twice the tempo's eighths as well.
TEST(ShippedSongs, AreListedAtTheTempoTheyAreComposedAt) {
  std::ifstream in(fs::path(PULSERUN_SOURCE_DIR) / "tools/songgen/songs.json");
  const nlohmann::json definitions = nlohmann::json::parse(in)["songs"];
  test_support::TempFolder data{"pulserun-data"};
  const Outcome r = songs({"list", "--json", "--data-dir", data.path().string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json rows = nlohmann::json::parse(r.out);
  ASSERT_EQ(rows.size(), definitions.size());
  const CatalogueLoad load = pulserun::loadGameCatalogue(pulserun::defaultCataloguePath());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(definitions[i]["name"].get<std::string>());
    const double tempo = definitions[i]["tempo"].get<double>();
    EXPECT_EQ(rows[i]["bpm"].get<double>(), tempo);
    std::vector<double> times;
    for (float t : parseBeatTimes(load.data.songs[i].s_TimeBeat)) times.push_back(t);
    EXPECT_NEAR(beatmap::estimateMapTempo(times), tempo, 0.1);
  }
}

TEST_F(SongsCommand, RemoveTakesOutTheSongAndItsAudioAndRetiresItsKey) {
  importLoop("Mine");
  importLoop("Other");
  const Outcome r = songs({"remove", "Mine", "--data-dir", data.path().string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("removed \"Mine\""));
  // The audio copy is named after the song in lower case. Both songs came from the same loop.wav,
  // so the second check shows that each has a copy of its own.
  EXPECT_FALSE(fs::exists(data / "songs" / "mine.wav"));
  EXPECT_TRUE(fs::exists(data / "songs" / "other.wav"));
  importLoop("Mine again");
  const nlohmann::json rows = listed();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2]["name"], "Other");
  EXPECT_EQ(rows[3]["name"], "Mine again");
  std::ifstream in(data / "songs" / "catalogue.json");
  const nlohmann::json catalogue = nlohmann::json::parse(in);
  // The three imports took 1000, 1001 and 1002. With "Mine" gone, "Other" is entry 0 and "Mine
  // again" entry 1; handing out 1000 again would tie the new song to the old one's progress.
  EXPECT_EQ(catalogue["songs"][1]["progressKey"], 1002) << "1000 went with the removed song";
}

TEST_F(SongsCommand, OnlyAnImportedSongCanBeRemoved) {
  importLoop("Mine");
  // Remove is given the data folder but no shipped catalogue, so a shipped name and an unknown one
  // get the same answer.
  for (const char* name : {"First", "Nobody"}) {
    SCOPED_TRACE(name);
    const Outcome r = songs({"remove", name, "--data-dir", data.path().string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("there is no imported song named"));
  }
  // Status 2 marks a command line that cannot be carried out as written, here a missing name and
  // an unknown subcommand; a name that is not found gives 1.
  EXPECT_EQ(songs({"remove"}).status, 2);
  EXPECT_EQ(songs({"show"}).status, 2);
}

}  // namespace

namespace {

// Each refusal is one line naming what is wrong, with exit status 2; nothing is read.
TEST(SongsArguments, AreRefusedInOneLineThatSaysWhatIsWrong) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "no command given; the commands are list, remove, edit and reanalyse"},
      {{"show"}, "unknown command \"show\"; the commands are list, remove, edit and reanalyse"},
      {{"remove"}, "remove needs the NAME of the song"},
      {{"remove", "Mine", "--json"}, "--json is for list"},
      {{"remove", "Mine", "Other"}, "unexpected argument \"Other\""},
      {{"list", "Mine"}, "unexpected argument \"Mine\""},
      {{"list", "--colour"}, "unknown option \"--colour\""},
      {{"list", "--catalogue"}, "--catalogue needs a value: a file"},
      {{"list", "--data-dir", "--json"}, "--data-dir needs a value: a folder"},
  };
  for (const auto& [args, says] : cases) {
    SCOPED_TRACE(says);
    const Outcome r = songs(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "pulserun songs: " + says + "; see 'pulserun songs --help'\n");
    EXPECT_TRUE(r.out.empty());
  }
}

}  // namespace
