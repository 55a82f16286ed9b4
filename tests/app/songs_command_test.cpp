// `pulserun songs`: the list shows the shipped songs and then the player's imported ones with
// tempo and beats; remove takes an imported song out with its audio copy, and its progress key
// is never handed out again; a shipped or unknown song cannot be removed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/import_command.h"
#include "app/songs_command.h"
#include "beatmap/synthetic_song.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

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
    // All times are 2.0 plus a whole multiple of 0.3 s, which is half of the 0.6 s beat at 100
    // BPM, so they all fall on that tempo's eighths.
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
  // The ASSERT ends just this helper when an import fails; the test that called it still goes on.
  void importLoop(const std::string& name) {
    std::ostringstream out, err;
    ASSERT_EQ(pulserun::importCommand({(music / "loop.wav").string(), "--name", name, "--data-dir",
                                       data.path().string()},
                                      out, err),
              0)
        << err.str();
  }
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
  // The index runs on across both sources: the shipped songs take 0 and 1, so the first import is
  // 2.
  EXPECT_EQ(rows[2]["index"], 2);
  EXPECT_EQ(rows[2]["from"], "imported");
  EXPECT_NEAR(rows[2]["bpm"].get<double>(), 150.0, 0.5);
  EXPECT_EQ(rows[2]["state"], "Default");
  EXPECT_EQ(rows[2]["beats"], 72) << "every beat kept at 150 BPM";

  const Outcome text = songs({"list", "--catalogue", (music / "shipped.json").string(),
                              "--data-dir", data.path().string()});
  EXPECT_THAT(text.out, ::testing::ContainsRegex("Mine +imported +1(49\\.9|50\\.0) +72/72"));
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
