// The beat-map screen played headless over the player's real catalogue: an offset step and SAVE
// write the edit beside the analysis, and REMOVE (confirmed) takes the song and its audio copy
// out and returns to the song list.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/import_command.h"
#include "beatmap/synthetic_song.h"
#include "support/sim_run.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Drives the beat-map screen on a song that was really imported, then judges it by what is left on
// disk. SetUp writes a drum loop and a one-song shipped catalogue, then imports the loop into a
// separate data folder. Each test reads the player's catalogue, lets a scripted run change it and
// reads it again, so the order read, run, read matters.
class BeatMapFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    beat_test::writeWav(music / "loop.wav", beat_test::drumLoop({.bpm = 100}).samples);
    // The extra level of braces makes "songs" an array holding one object; without it the pairs
    // would become the object itself.
    nlohmann::json shipped = {{"songs",
                               {{{"s_Name", "Shipped"},
                                 {"typeSong", "Default"},
                                 {"distanceBeat", 0.25},
                                 {"s_TimeBeat", "1#2#3#4#5#6"},
                                 {"audio", "loop.wav"}}}}};
    std::ofstream(music / "shipped.json") << shipped.dump();
    std::ostringstream out, err;
    ASSERT_EQ(pulserun::importCommand({(music / "loop.wav").string(), "--name", "Mine",
                                       "--data-dir", data.path().string()},
                                      out, err),
              0)
        << err.str();
  }
  // The screen opened on the imported song (index 1, after the shipped one) with `script`.
  test_support::SimRun run(const std::string& script) {
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before the run reads it.
    std::ofstream(music / "input.jsonl") << script;
    return test_support::runSim(
        {"--scene", "5", "--song", "1", "--catalogue", (music / "shipped.json").string(),
         "--data-dir", data.path().string(), "--input", (music / "input.jsonl").string(), "--until",
         "4"},
        music / "events.jsonl");
  }
  // Holds imported songs only, so the song opened as index 1 in the run is index 0 here.
  nlohmann::json catalogue() const {
    std::ifstream in(data / "songs" / "catalogue.json");
    return nlohmann::json::parse(in);
  }

  test_support::TempFolder music{"pulserun-music"};
  test_support::TempFolder data{"pulserun-data"};
};

TEST_F(BeatMapFlow, SaveWritesTheEditBesideTheAnalysis) {
  // A copy taken before the run, since saving rewrites the file it came from.
  const nlohmann::json imported = catalogue()["songs"][0];
  const test_support::SimRun r =
      run("{\"t\": 0.5, \"click\": \"btnOffsetClick\"}\n"
          "{\"t\": 0.7, \"click\": \"btnOffsetClick\"}\n"
          "{\"t\": 1.0, \"click\": \"btnSaveClick\"}\n"
          "{\"t\": 1.5, \"key\": \"back\"}\n");
  ASSERT_TRUE(r.status == 0 || r.status == 3) << r.err;
  const nlohmann::json song = catalogue()["songs"][0];
  EXPECT_EQ(song["beatEdit"]["offsetMs"], -20) << "two steps of -10 ms";
  // The imported beat string moves under "analysis" unchanged, while the top-level one takes the
  // shifted times.
  EXPECT_EQ(song["analysis"]["s_TimeBeat"], imported["s_TimeBeat"]);
  EXPECT_NE(song["s_TimeBeat"], imported["s_TimeBeat"]);
  EXPECT_EQ(r.scenes(), (std::vector<int>{5, 1}));
}

TEST_F(BeatMapFlow, RemoveAsksThenTakesTheSongAndItsAudioOut) {
  // The file name has to be read now: once the song is removed, no entry is left to name its copy.
  const fs::path copy = data / "songs" / catalogue()["songs"][0]["audio"].get<std::string>();
  ASSERT_TRUE(fs::exists(copy));
  const test_support::SimRun r =
      run("{\"t\": 0.5, \"click\": \"btnRemoveClick\"}\n"
          "{\"t\": 0.8, \"click\": \"btnRemoveYesClick\"}\n");
  ASSERT_TRUE(r.status == 0 || r.status == 3) << r.err;
  EXPECT_TRUE(catalogue()["songs"].empty());
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(r.scenes(), (std::vector<int>{5, 1}));
}

}  // namespace
