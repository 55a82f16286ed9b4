#include "app/live_catalogue.h"

#include <set>

#include "catalogue/catalogue_loader.h"

namespace pulserun {

std::vector<int> appendNewSongs(DataSong& live, const DataSong& reloaded) {
  std::set<std::int32_t> held;
  for (const Song& song : live.songs)
    if (song.progressKey >= kFirstImportedProgressKey) held.insert(song.progressKey);
  std::vector<int> added;
  for (const Song& song : reloaded.songs) {
    // Shipped songs do not change while the game runs; an imported one without its key is
    // refused by the loader and has nothing to tell it from another.
    if (song.progressKey < kFirstImportedProgressKey || !held.insert(song.progressKey).second)
      continue;
    added.push_back(static_cast<int>(live.songs.size()));
    live.songs.push_back(song);
    live.songs.back().id = added.back();
  }
  return added;
}

}  // namespace pulserun
