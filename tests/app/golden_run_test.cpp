// The golden run: a scripted run of a song of the test's own whose whole event stream is compared
// with the stored one, so any change of behaviour shows at once, and no change to the shipped
// songs (their synthesizer, their beat maps) moves it. When a change is meant, write the new
// stream with PULSERUN_UPDATE_GOLDEN=1 and review its diff before committing it.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "app/sim_command.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// 28 bars at 96 BPM from 2.5 s: quarters, an eighth in every second bar and a quick run into
// every fourth, which the gap filter thins.
std::string goldenBeats() {
  constexpr double kBeat = 60.0 / 96.0;
  std::string beats;
  auto add = [&beats](double t) { beats += (beats.empty() ? "" : "#") + std::to_string(t); };
  for (int bar = 0; bar < 28; ++bar) {
    const double start = 2.5 + bar * 4 * kBeat;
    for (int beat = 0; beat < 4; ++beat) {
      add(start + beat * kBeat);
      if (beat == 2 && bar % 2 == 1) add(start + 2.5 * kBeat);
      if (beat == 3 && bar % 4 == 3)
        for (double quick : {3.25, 3.5, 3.75}) add(start + quick * kBeat);
    }
  }
  return beats;
}

// The golden song's catalogue in `folder`: the beats above over 76 s of silence (the virtual
// clock plays the run; only the clip's length is heard).
fs::path writeGoldenCatalogue(const fs::path& folder) {
  constexpr int kRate = 8000;
  constexpr double kSeconds = 76.0;
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* wav = sf_open((folder / "golden.wav").c_str(), SFM_WRITE, &info);
  EXPECT_TRUE(wav) << sf_strerror(nullptr);
  const std::vector<short> silence(static_cast<std::size_t>(kSeconds * kRate), 0);
  sf_writef_short(wav, silence.data(), static_cast<sf_count_t>(silence.size()));
  sf_close(wav);
  const nlohmann::json song = {{"s_Name", "Golden Mile"},
                               {"typeSong", "Default"},
                               {"distanceBeat", 0.3},
                               {"distanceBeatNew", 0.3},
                               {"bpm", 96},
                               {"s_TimeBeat", goldenBeats()},
                               {"audio", "golden.wav"}};
  const fs::path catalogue = folder / "catalogue.json";
  std::ofstream(catalogue) << nlohmann::json{{"songs", {song}}}.dump(2) << "\n";
  return catalogue;
}

std::vector<std::string> readLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(GoldenRun, EventStreamOfAScriptedRunIsUnchanged) {
  const fs::path golden = fs::path(PULSERUN_SOURCE_DIR) / "tests/app/golden";
  const fs::path expectedFile = golden / "run_events.jsonl";
  test_support::TempFolder folder{"pulserun-golden"};
  const fs::path actualFile = folder / "events.jsonl";

  std::ostringstream out, err;
  int status =
      pulserun::simCommand({"--catalogue", writeGoldenCatalogue(folder.path()).string(), "--scene",
                            "2", "--song", "0", "--seed", "7", "--autoplay", "good", "--input",
                            (golden / "run_input.jsonl").string(), "--events", actualFile.string()},
                           out, err);
  ASSERT_EQ(status, 0) << err.str();

  if (const char* update = std::getenv("PULSERUN_UPDATE_GOLDEN"); update && *update == '1') {
    fs::copy_file(actualFile, expectedFile, fs::copy_options::overwrite_existing);
    GTEST_SKIP() << "wrote " << expectedFile;
  }

  std::vector<std::string> expected = readLines(expectedFile);
  std::vector<std::string> actual = readLines(actualFile);
  ASSERT_FALSE(expected.empty()) << expectedFile << " is missing; write it with "
                                 << "PULSERUN_UPDATE_GOLDEN=1";
  for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
    ASSERT_EQ(actual[i], expected[i]) << "the stream first differs at line " << i + 1;
  EXPECT_EQ(actual.size(), expected.size());
}

}  // namespace
