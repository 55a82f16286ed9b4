// The ADD screen over a folder of 10 000 songs: reading and sorting the folder when it opens, and
// a frame of the song list with the browser scrolling a row a frame (its pooled rows placed and
// filled again, the scene stepped).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_setup.h"
#include "engine/ui_button.h"
#include "engine/ui_events.h"
#include "engine/ui_scroll.h"
#include "engine/world.h"
#include "game/scene_indices.h"
#include "song_list/folder_browser.h"
#include "song_list/folder_listing.h"
#include "song_list/song_importer.h"

namespace {

constexpr int kEntries = 10000;

// Made once a run of the benchmarks, gone at its end.
const std::filesystem::path& bigFolder() {
  static struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("pulserun-browse-bench-" + std::to_string(::getpid()));
    Folder() {
      std::filesystem::create_directories(path);
      for (int i = 0; i < kEntries; ++i)
        std::ofstream(path / ("track " + std::to_string(i) + ".ogg"));
    }
    ~Folder() { std::filesystem::remove_all(path); }
  } folder;
  return folder.path;
}

// Opens the browser and imports nothing.
class BrowseOnly : public SongImporter {
 public:
  void add(const std::vector<std::filesystem::path>&) override {}
  Progress progress() const override { return {}; }
  std::vector<Outcome> takeFinished() override { return {}; }
  bool busy() const override { return false; }
  std::filesystem::path startFolder() const override { return bigFolder(); }
};

void ListFolderOfTenThousand(benchmark::State& state) {
  const std::filesystem::path& folder = bigFolder();
  for (auto _ : state) benchmark::DoNotOptimize(listFolder(folder).entries.size());
}
BENCHMARK(ListFolderOfTenThousand)->Unit(benchmark::kMillisecond);

void BrowserFrameScrollingTenThousand(benchmark::State& state) {
  engine::World world;
  BrowseOnly importer;
  world.appServices().provide<SongImporter>(importer);
  pulserun::installPersistentObjects(world, std::make_shared<DataSong>());
  pulserun::registerScenes(world);
  world.loadSceneNow(scenes::kListSongScene);
  world.step(1.0 / 60);
  engine::findButtonsBoundTo(world, "btnAddClick").front()->click();
  auto& scroll = *world.findByName("browseList")->getComponent<engine::ScrollView>();
  const auto& browser = *world.findByName("FolderBrowser")->getComponent<FolderBrowser>();
  float direction = FolderBrowser::kRowHeight;
  for (auto _ : state) {
    const float before = scroll.verticalNormalizedPosition();
    scroll.scrollBy({0.0f, direction});
    if (scroll.verticalNormalizedPosition() == before) direction = -direction;  // at an end
    world.step(1.0 / 60);
  }
  state.SetLabel(std::to_string(browser.rowCount()) + " rows, " +
                 std::to_string(browser.pool.size()) + " pooled");
}
BENCHMARK(BrowserFrameScrollingTenThousand)->Unit(benchmark::kMicrosecond);

}  // namespace
