// pulserun_soak [--runs N] [--seed S] [--data-dir DIR] [--max-growth-mb M]: many simulated runs
// in this one process (reliability/soak.h). Exit status 0 when every run ended and the resident
// memory after run 10 grew by at most M MB (default 1) by the end; 1 otherwise.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "reliability/soak.h"

// AddressSanitizer keeps freed memory aside (256 MB by default) to catch use after free; that
// pool filling up would read as growth. A small one still catches a use soon after the free, and
// lets the resident memory settle within the first runs. ASAN_OPTIONS can still override it.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=4";
}

namespace {

[[noreturn]] void usage(const std::string& why) {
  std::cerr << "pulserun_soak: " << why
            << "\nusage: pulserun_soak [--runs N] [--seed S] [--data-dir DIR] [--max-growth-mb M]\n"
               "  --runs N           how many runs (default 20; the memory is measured when more\n"
               "                     than 10)\n"
               "  --seed S           the seed of every run's song, bot, ads and seed (default:\n"
               "                     random)\n"
               "  --data-dir DIR     keep the progress in the SQLite store there (default: in\n"
               "                     memory)\n"
               "  --max-growth-mb M  the resident memory's allowed growth from run 10 to the end\n"
               "                     (default 1)\n";
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  reliability::SoakOptions o;
  bool seedGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") usage("the soak of many simulated runs in one process");
    if (i + 1 >= argc) usage("missing a value after " + a);
    const std::string v = argv[++i];
    char* end = nullptr;
    if (a == "--runs") {
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end || n < 1 || n > 100000000) usage("--runs takes a count of at least 1");
      o.runs = static_cast<int>(n);
    } else if (a == "--seed") {
      o.seed = std::strtoull(v.c_str(), &end, 10);
      if (v.empty() || *end) usage("--seed takes a whole number");
      seedGiven = true;
    } else if (a == "--data-dir") {
      o.dataDir = v;
    } else if (a == "--max-growth-mb") {
      const double mb = std::strtod(v.c_str(), &end);
      if (v.empty() || *end || !(mb >= 0)) usage("--max-growth-mb takes megabytes, 0 or more");
      o.maxGrowthBytes = mb * 1024.0 * 1024.0;
    } else {
      usage("unknown option " + a);
    }
  }
  if (!seedGiven) o.seed = std::random_device{}() % 1000000000;
  std::cout << "soak: " << o.runs << " runs, seed " << o.seed << std::endl;
  return reliability::runSoak(o, std::cout).passed() ? 0 : 1;
}
