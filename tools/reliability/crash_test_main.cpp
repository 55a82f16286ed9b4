// pulserun_crash_test [--kills N] [--seed S] [--dir DIR]: kills a progress writer N times and
// checks the store after each kill (reliability/crash_harness.h). Exit status 0 when every store
// was sound and held every acknowledged value; 1 otherwise, with the data folder kept.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "reliability/crash_harness.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void usage(const std::string& why) {
  std::cerr << "pulserun_crash_test: " << why
            << "\nusage: pulserun_crash_test [--kills N] [--seed S] [--dir DIR]\n"
               "  --kills N   how many times to kill the writer (default 50)\n"
               "  --seed S    the seed of the kill moments and of the writes (default: random)\n"
               "  --dir DIR   the data folder (default: a new temporary folder, removed when\n"
               "              every check passed)\n";
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  reliability::CrashOptions o;
  bool seedGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") usage("the crash test of the progress store");
    if (i + 1 >= argc) usage("missing a value after " + a);
    const std::string v = argv[++i];
    char* end = nullptr;
    if (a == "--kills") {
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end || n < 1 || n > 100000000) usage("--kills takes a count of at least 1");
      o.kills = static_cast<int>(n);
    } else if (a == "--seed") {
      o.seed = std::strtoull(v.c_str(), &end, 10);
      if (v.empty() || *end) usage("--seed takes a whole number");
      seedGiven = true;
    } else if (a == "--dir") {
      o.dataDir = v;
    } else {
      usage("unknown option " + a);
    }
  }
  if (!seedGiven) o.seed = std::random_device{}() | std::uint64_t{std::random_device{}()} << 32;
  const bool madeDir = o.dataDir.empty();
  if (madeDir) {
    std::string pattern = (fs::temp_directory_path() / "pulserun-crash-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) usage("cannot make a temporary folder in " + pattern);
    o.dataDir = pattern;
  } else {
    std::error_code ec;
    fs::create_directories(o.dataDir, ec);
  }
  std::cout << "crash test: " << o.kills << " kills, seed " << o.seed << ", data folder "
            << o.dataDir.string() << std::endl;
  const reliability::CrashFigures f = reliability::runCrashTest(o, std::cout);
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
