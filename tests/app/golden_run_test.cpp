// The golden run: a scripted run of shipped song 0 whose whole event stream is compared with the
// stored one, so any change of behaviour shows at once. When a change is meant, write the new
// stream with PULSERUN_UPDATE_GOLDEN=1 and review its diff before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/sim_command.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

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
  int status = pulserun::simCommand(
      {"--scene", "2", "--song", "0", "--seed", "7", "--autoplay", "good", "--input",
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
