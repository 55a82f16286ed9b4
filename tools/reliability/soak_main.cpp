// pulserun_soak [--runs N] [--seed S] [--data-dir DIR] [--max-growth-mb M]: many simulated runs
// in this one process (reliability/soak.h). Exit status 0 when every run ended and the resident
// memory after run 10 grew by at most M MB (default 1) by the end; 1 otherwise.

#include <iostream>
#include <optional>
#include <string>

#include "reliability/soak.h"
#include "reliability/tool_options.h"

// AddressSanitizer keeps freed memory aside (256 MB by default) to catch use after free; that
// pool filling up would read as growth. A small one still catches a use soon after the free, and
// lets the resident memory settle within the first runs. ASAN_OPTIONS can still override it.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=4";
}

namespace {

struct Args {
  reliability::SoakOptions soak;
  std::optional<std::uint64_t> seed;
};

constexpr const char* kUsage =
    "usage: pulserun_soak [--runs N] [--seed S] [--data-dir DIR] [--max-growth-mb M]\n"
    "  --runs N           how many runs (default 20; the memory is measured when more\n"
    "                     than 10)\n"
    "  --seed S           the seed of every run's song, bot, ads and seed (default:\n"
    "                     random)\n"
    "  --data-dir DIR     keep the progress in the SQLite store there (default: in\n"
    "                     memory)\n"
    "  --max-growth-mb M  the resident memory's allowed growth from run 10 to the end\n"
    "                     (default 1)\n";

}  // namespace

int main(int argc, char** argv) {
  Args args;
  reliability::readToolOptions<Args>(
      argc, argv, "pulserun_soak", "the soak of many simulated runs in one process", kUsage,
      {{"--runs", "a count of at least 1",
        [](const std::string& v, Args& a) { return reliability::readCount(v, a.soak.runs); }},
       {"--seed", "a whole number, 0 or more",
        [](const std::string& v, Args& a) { return reliability::readSeed(v, a.seed); }},
       {"--data-dir", "a folder",
        [](const std::string& v, Args& a) {
          a.soak.dataDir = v;
          return true;
        }},
       {"--max-growth-mb", "megabytes, 0 or more",
        [](const std::string& v, Args& a) {
          double mb = 0.0;
          if (!pulserun::parseNumber(v, mb) || !(mb >= 0)) return false;
          a.soak.maxGrowthBytes = mb * 1024.0 * 1024.0;
          return true;
        }}},
      args);
  reliability::SoakOptions& o = args.soak;
  o.seed = args.seed ? *args.seed : reliability::randomSeed() % 1000000000;
  std::cout << "soak: " << o.runs << " runs, seed " << o.seed << std::endl;
  return reliability::runSoak(o, std::cout).passed() ? 0 : 1;
}
