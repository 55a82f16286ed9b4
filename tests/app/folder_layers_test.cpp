// The source folders stand in layers and a folder includes only from the layers below it (or
// itself): the engine knows no game, a scene knows no other scene, and only the application
// wires everything. A new folder must be given its place here before it can include anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each folder and the folders it may include from.
const std::map<std::string, std::set<std::string>>& allowedIncludes() {
  static const std::set<std::string> kSceneFloor = {"engine", "catalogue", "services", "game",
                                                    "art",    "widgets",   "beat_edit"};
  static const std::map<std::string, std::set<std::string>> kAllowed = {
      {"engine", {}},
      {"game", {}},
      {"beatmap", {}},
      {"catalogue", {"engine"}},
      {"beat_edit", {"engine", "catalogue"}},
      {"audio", {"engine"}},
      {"render", {"engine"}},
      {"platform", {"engine", "render"}},
      {"art", {"engine"}},
      {"services", {"engine", "catalogue"}},
      {"widgets", {"engine", "catalogue", "services", "game", "art"}},
      {"boot", kSceneFloor},
      {"song_list", kSceneFloor},
      {"run", kSceneFloor},
      {"exit", kSceneFloor},
      {"calibration", kSceneFloor},
      {"beat_map", kSceneFloor},
      {"scenes", {"engine", "game", "boot", "song_list", "run", "exit", "calibration", "beat_map"}},
      {"beat_detector", {"beatmap"}},
      {"song_import", {"engine", "catalogue", "audio", "beatmap", "beat_detector"}},
  };
  return kAllowed;
}

TEST(FolderLayers, EveryIncludePointsDown) {
  const fs::path source = fs::path(PULSERUN_SOURCE_DIR) / "src";
  const std::regex projectInclude(R"(^\s*#\s*include\s+"([a-z_]+)/)");
  std::set<std::string> unplaced;
  int checked = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
    const fs::path& file = entry.path();
    if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cpp"))
      continue;
    const std::string folder = fs::relative(file, source).begin()->string();
    if (folder == "app") continue;  // the application wires every layer
    const auto allowed = allowedIncludes().find(folder);
    if (allowed == allowedIncludes().end()) {
      unplaced.insert(folder);
      continue;
    }
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, projectInclude)) continue;
      const std::string target = match[1];
      ++checked;
      if (target == folder || !fs::is_directory(source / target)) continue;
      EXPECT_TRUE(allowed->second.count(target))
          << fs::relative(file, source).string() << ":" << number << " includes from " << target
          << "/, which " << folder << "/ may not use";
    }
  }
  EXPECT_TRUE(unplaced.empty()) << "source folders with no layer: " << *unplaced.begin()
                                << " (give each its place in this test)";
  EXPECT_GT(checked, 100);  // the walk found the sources
}

}  // namespace
