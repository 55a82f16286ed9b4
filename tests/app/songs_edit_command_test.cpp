// `pulserun songs edit` and `reanalyse`: an edit changes the played map and keeps the analysis
// beside it, a later edit adds to it, a re-analysis keeps the edit, --reset gives back the record
// the import wrote; a shipped or unknown song, an edit that leaves too few beats, a second halving
// and a failed re-analysis are refused, changing nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/import_command.h"
#include "app/songs_command.h"
#include "beatmap/synthetic_song.h"
#include "catalogue/beat_time_string.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

struct Outcome {
  int status;
  std::string out, err;
};

// Copies the whole file through its stream buffer. A file that cannot be opened gives an empty
// string, which record() cannot parse, so a missing catalogue shows up as a JSON parse error.
std::string fileText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SongsEdit : public ::testing::Test {
 protected:
  // Leaves each test with one imported song, "Mine", analysed at 100 BPM, next to one shipped
  // song. The import has to succeed: a fatal failure here makes gtest skip the test body, while
  // TearDown still runs.
  void SetUp() override {
    beat_test::writeWav(music / "loop.wav", beat_test::drumLoop({.bpm = 100}).samples);
    // The brace depth matters: the extra level around the song's pairs makes "songs" an array
    // holding one object. With one level fewer it would be read as the object itself.
    nlohmann::json shipped = {{"songs",
                               {{{"s_Name", "Shipped"},
                                 {"typeSong", "Default"},
                                 {"distanceBeat", 0.25},
                                 {"s_TimeBeat", "1#2#3#4#5#6"},
                                 {"audio", "loop.wav"}}}}};
    std::ofstream(music / "shipped.json") << shipped.dump();
    // songs() passes no --catalogue, so this variable is how the commands come to see "Shipped" as
    // a song of the game.
    setenv("PULSERUN_CATALOGUE", (music / "shipped.json").c_str(), 1);
    std::ostringstream out, err;
    ASSERT_EQ(pulserun::importCommand({(music / "loop.wav").string(), "--name", "Mine",
                                       "--data-dir", data.path().string()},
                                      out, err),
              0)
        << err.str();
    // The baseline for the tests: the record before any edit has touched it.
    imported = record();
  }
  // The environment belongs to the whole process, so the variable would otherwise reach later
  // tests and name a file of this test's folder.
  void TearDown() override { unsetenv("PULSERUN_CATALOGUE"); }

  // Takes the arguments by value, so appending the data folder leaves the caller's list as it was.
  Outcome songs(std::vector<std::string> args) {
    args.insert(args.end(), {"--data-dir", data.path().string()});
    std::ostringstream out, err;
    const int status = pulserun::songsCommand(args, out, err);
    return {status, out.str(), err.str()};
  }
  fs::path catalogue() const { return data / "songs" / "catalogue.json"; }
  // Reads the file again on each call, so a test sees what the last command wrote. Index 0 is
  // "Mine", the one song imported into this test's own data folder.
  nlohmann::json record() const { return nlohmann::json::parse(fileText(catalogue()))["songs"][0]; }

  test_support::TempFolder music{"pulserun-music"};
  test_support::TempFolder data{"pulserun-data"};
  nlohmann::json imported;
};

std::vector<float> beatsOf(const nlohmann::json& song) {
  return parseBeatTimes(song["s_TimeBeat"].get<std::string>());
}

// Runs as one chain, each command working on the record the one before it left: halve and offset,
// edit again, re-analyse, reset.
TEST_F(SongsEdit, AnEditKeepsTheAnalysisAddsUpAndSurvivesAReanalysis) {
  Outcome r = songs({"edit", "Mine", "--tempo-scale", "0.5", "--offset-ms", "20"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("\"Mine\": tempo /2, offset +20 ms"));
  EXPECT_THAT(r.out, ::testing::ContainsRegex("before: 100\\.0 BPM, [0-9]+ beats"));
  EXPECT_THAT(r.out, ::testing::ContainsRegex("after:  50\\.0 BPM"));
  const std::vector<float> analysed = beatsOf(imported);
  nlohmann::json edited = record();
  EXPECT_EQ(edited["analysis"]["s_TimeBeat"], imported["s_TimeBeat"]);
  EXPECT_EQ(edited["analysis"]["bpm"], imported["bpm"]);
  EXPECT_EQ(edited["bpm"], 50.0);
  // Halving keeps analysed beats 0, 2, 4 and so on. At 100 BPM a beat lasts 0.6 s, so the kept
  // ones are 1.2 s apart, which is 50 BPM; the 20 ms offset then moves each by 0.020 s.
  const std::vector<float> played = beatsOf(edited);
  ASSERT_GE(played.size(), 5u);
  EXPECT_NEAR(played[0], analysed[0] + 0.020f, 1e-4);
  EXPECT_NEAR(played[1], analysed[2] + 0.020f, 1e-4) << "every other beat";

  // A second edit adds to the first: the offsets add, the shift picks the other half.
  r = songs({"edit", "Mine", "--offset-ms", "-5", "--shift-beats", "0.5"});
  ASSERT_EQ(r.status, 0) << r.err;
  edited = record();
  EXPECT_EQ(edited["beatEdit"]["offsetMs"], 15);
  EXPECT_EQ(edited["beatEdit"]["tempoScale"], 0.5);
  EXPECT_NEAR(beatsOf(edited)[0], analysed[1] + 0.015f, 1e-4);

  r = songs({"reanalyse", "Mine"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("tempo /2, half-beat shift, offset +15 ms"));
  const nlohmann::json again = record();
  EXPECT_EQ(again["beatEdit"], edited["beatEdit"]);
  EXPECT_EQ(again["analysis"]["s_TimeBeat"], imported["s_TimeBeat"]) << "the same audio";
  EXPECT_EQ(again["s_TimeBeat"], edited["s_TimeBeat"]);

  r = songs({"edit", "Mine", "--reset"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Compares the whole record, so a leftover key from the edits would fail here even if the beats
  // were right.
  EXPECT_EQ(record(), imported) << "the record as the import wrote it";
}

TEST_F(SongsEdit, RefusalsChangeNothing) {
  // Starts from a song already edited: the second halving needs a first one to be refused, and a
  // refusal that dropped the stored edit would show in the file.
  ASSERT_EQ(songs({"edit", "Mine", "--tempo-scale", "0.5"}).status, 0);
  const std::string before = fileText(catalogue());
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // Status 2 is for arguments refused as they stand, such as a missing name or a value the option
  // does not take; status 1 is for a request that was understood but cannot be carried out on that
  // song or map.
  const Case cases[] = {
      {{"edit", "Shipped", "--offset-ms", "5"}, 1, "\"Shipped\" comes with the game"},
      {{"reanalyse", "Shipped"}, 1, "comes with the game"},
      {{"edit", "Nobody", "--offset-ms", "5"}, 1, "no imported song named \"Nobody\""},
      {{"edit", "Mine", "--tempo-scale", "0.5"}, 1, "already halved"},
      {{"edit", "Mine", "--start", "9999"}, 1, "leaves 0 beats for the track, which needs 5"},
      {{"edit", "Mine", "--start", "20", "--end", "10"}, 1, "must come before the end"},
      {{"edit", "Mine", "--tempo-scale", "3"}, 2, "--tempo-scale takes 2 or 0.5"},
      {{"edit", "Mine", "--offset-ms", "1.5"}, 2, "--offset-ms takes whole milliseconds"},
      {{"edit"}, 2, "edit needs the NAME"},
      {{"reanalyse", "Mine", "--offset-ms", "3"}, 2, "reanalyse keeps the edit"},
  };
  for (const Case& c : cases) {
    const Outcome r = songs(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.says));
  }
  // Audio (the same length) whose analysis finds no beats: the re-analysis fails and says why.
  beat_test::writeWav(data / "songs" / imported["audio"].get<std::string>(),
                      std::vector<float>(beat_test::drumLoop({.bpm = 100}).samples.size(), 0.0f));
  const Outcome r = songs({"reanalyse", "Mine"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("the song stays as it was"));
  // One comparison of the file's full text covers every refused case above and the failed
  // re-analysis together.
  EXPECT_EQ(fileText(catalogue()), before);
}

}  // namespace
