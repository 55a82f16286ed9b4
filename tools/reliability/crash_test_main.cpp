// pulserun_crash_test [--kills N] [--seed S] [--dir DIR]: kills a progress writer N times and
// checks the store after each kill (reliability/crash_harness.h). Exit status 0 when every store
// was sound and held every acknowledged value; 1 otherwise, with the data folder kept.

#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "reliability/crash_harness.h"
#include "reliability/tool_options.h"

namespace fs = std::filesystem;

namespace {

// The seed is optional here so that a missing --seed can be told from any number given, 0
// included; CrashOptions alone would just show its default of 1.
struct Args {
  reliability::CrashOptions crash;
  std::optional<std::uint64_t> seed;
};

constexpr const char* kUsage =
    "usage: pulserun_crash_test [--kills N] [--seed S] [--dir DIR]\n"
    "  --kills N   how many times to kill the writer (default 50)\n"
    "  --seed S    the seed of the kill moments and of the writes (default: random)\n"
    "  --dir DIR   the data folder (default: a new temporary folder, removed when\n"
    "              every check passed)\n";

}  // namespace

// Besides 0 and 1, the exit status is 2 when no temporary folder can be made, so that case is not
// mistaken for a failed store.
int main(int argc, char** argv) {
  Args args;
  reliability::readToolOptions<Args>(
      argc, argv, "pulserun_crash_test", "the crash test of the progress store", kUsage,
      {{"--kills", "a count of at least 1",
        [](const std::string& v, Args& a) { return reliability::readCount(v, a.crash.kills); }},
       {"--seed", "a whole number, 0 or more",
        [](const std::string& v, Args& a) { return reliability::readSeed(v, a.seed); }},
       {"--dir", "a folder",
        [](const std::string& v, Args& a) {
          a.crash.dataDir = v;
          return true;
        }}},
      args);
  reliability::CrashOptions& o = args.crash;
  o.seed = args.seed ? *args.seed : reliability::randomSeed();
  // Must be read before dataDir is filled in below. It decides at the end whether the folder may
  // be deleted, so a folder named by the user is left in place.
  const bool madeDir = o.dataDir.empty();
  if (madeDir) {
    // mkdtemp replaces the six X's inside this buffer, so the string must be writable and
    // afterwards holds the real path.
    std::string pattern = (fs::temp_directory_path() / "pulserun-crash-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::cerr << "pulserun_crash_test: cannot make a temporary folder in " << pattern << "\n";
      return 2;
    }
    o.dataDir = pattern;
  } else {
    std::error_code ec;
    fs::create_directories(o.dataDir, ec);
  }
  // Printed and flushed before the first kill, so the seed and the folder are known even if the
  // run is cut short.
  std::cout << "crash test: " << o.kills << " kills, seed " << o.seed << ", data folder "
            << o.dataDir.string() << std::endl;
  const reliability::CrashFigures f = reliability::runCrashTest(o, std::cout);
  // Returning here skips the removal below, which is what keeps the failing store for inspection.
  if (!f.passed()) {
    std::cout << "crash test: FAILED; the data folder is kept: " << o.dataDir.string() << "\n";
    return 1;
  }
  if (madeDir) {
    std::error_code ec;
    fs::remove_all(o.dataDir, ec);
  }
  return 0;
}
