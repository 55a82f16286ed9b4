#pragma once
// What the fuzz targets share: a check that stops the run with a message libFuzzer keeps beside
// the input, and a temporary folder of this process's own, removed when the process exits.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace fuzz {

// Aborts with `what` when `condition` fails: a broken promise of the reader, reported as a crash.
inline void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// <tmp>/pulserun-fuzz-<pid>, made on first use; memory-backed /dev/shm when there is one, so a
// target that writes files does not wait on a disk.
inline const std::filesystem::path& scratchFolder() {
  // Never destroyed, so the exit handler below still finds it.
  static const std::filesystem::path* folder = [] {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                        ? fs::path("/dev/shm")
                        : fs::temp_directory_path();
    fs::path made = base / ("pulserun-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(made, ec);
    fs::create_directories(made);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(scratchFolder(), ignored);
    });
    return new fs::path(made);
  }();
  return *folder;
}

}  // namespace fuzz
