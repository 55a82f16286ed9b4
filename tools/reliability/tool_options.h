#pragma once
// The reliability programs' command lines, read by the game's own option parser
// (app/command_options.h): the value readers they share, and the run of it that prints the
// program's usage and exits 2 on a bad command line.

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/command_options.h"

namespace reliability {

// A count of at least 1.
inline bool readCount(const std::string& text, int& into) {
  long long n = 0;
  if (!pulserun::parseInt(text, n) || n < 1 || n > 100000000) return false;
  into = static_cast<int>(n);
  return true;
}

// A seed, 0 or more.
inline bool readSeed(const std::string& text, std::optional<std::uint64_t>& into) {
  long long n = 0;
  if (!pulserun::parseInt(text, n) || n < 0) return false;
  into = static_cast<std::uint64_t>(n);
  return true;
}

// Reads argv into `o`; on --help or a bad argument prints `program: why` and `usage`, and exits.
template <class Options>
void readToolOptions(int argc, char** argv, const char* program, const char* about,
                     const char* usage, const std::vector<pulserun::ValueOption<Options>>& values,
                     Options& o) {
  bool help = false;
  const std::string error = pulserun::parseCommandOptions(
      std::vector<std::string>(argv + 1, argv + argc), values, {}, o, help);
  if (error.empty() && !help) return;
  std::cerr << program << ": " << (help ? about : error.c_str()) << "\n" << usage;
  std::exit(2);
}

// A seed for a run not given one.
inline std::uint64_t randomSeed() {
  std::random_device device;
  return device() | std::uint64_t{device()} << 32;
}

}  // namespace reliability
