#include "app/game_files.h"

#include <array>

namespace pulserun {

namespace fs = std::filesystem;

namespace {

// The folder of the running program; empty when the system does not say.
fs::path programFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

// `installed` (relative to the program's folder, as the install rules lay it out) when `file`
// is there; else the build's `built` folder beside the program or one folder above it.
fs::path findFolder(const fs::path& installed, const fs::path& built, const fs::path& file) {
  const fs::path self = programFolder();
  const fs::path there = (self / installed).lexically_normal();
  std::error_code ec;
  if (fs::exists(there / file, ec)) return there;
  const std::array<fs::path, 2> buildFolders = {self, self.parent_path()};
  for (const fs::path& folder : buildFolders) {
    const fs::path candidate = (folder / built).lexically_normal();
    if (fs::exists(candidate / file, ec)) return candidate;
  }
  return there;
}

}  // namespace

fs::path gameDataFolder() {
  return findFolder(PULSERUN_DATA_FROM_PROGRAM, "assets", "catalogue.json");
}

fs::path beatDetectorModulePath() {
  return findFolder(PULSERUN_MODULES_FROM_PROGRAM, ".", PULSERUN_BEAT_DETECTOR_FILE) /
         PULSERUN_BEAT_DETECTOR_FILE;
}

}  // namespace pulserun
