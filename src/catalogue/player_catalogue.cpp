/*
 * Appends one loaded song catalogue to another so that both are reached through a single index.
 * Songs and reports move over in step, which keeps the two lists aligned, and a set of the
 * progress keys met so far decides which appended songs are refused.
 */
#include "catalogue/player_catalogue.h"

#include <set>
#include <string>

std::filesystem::path playerCataloguePath(const std::filesystem::path& dataDir) {
  return dataDir / "songs" / "catalogue.json";
}

void mergePlayerSongs(CatalogueLoad& shipped, CatalogueLoad player) {
  if (!player.ok) {
    shipped.warnings.push_back(std::string(kUnlistedPlayerSongs) + player.error);
    return;
  }
  for (std::string& w : player.warnings) shipped.warnings.push_back("your songs: " + w);
  std::set<std::int32_t> taken;
  for (const Song& s : shipped.data.songs)
    if (s.progressKey >= 0) taken.insert(s.progressKey);
  for (std::size_t i = 0; i < player.data.songs.size(); ++i) {
    Song song = std::move(player.data.songs[i]);
    const auto index = shipped.data.songs.size();
    song.id = static_cast<std::int32_t>(index);
    const std::string who = "your song \"" + song.s_Name + "\": ";
    if (song.progressKey < 0) {
      // A refused song is still appended, so it stays listed with its reasons.
      song.errors.push_back(who +
                            "progressKey is missing; import the song again with pulserun import");
    } else if (!taken.insert(song.progressKey).second) {
      song.errors.push_back(who + "progressKey " + std::to_string(song.progressKey) +
                            " belongs to another song; import the song again with pulserun import");
    }
    for (std::string& e : song.errors)
      if (!e.starts_with("your song")) e = "your songs: " + e;
    // Computed only now, because the key checks above may have added errors.
    song.playable = song.errors.empty();
    shipped.data.songs.push_back(std::move(song));
    shipped.reports.push_back(std::move(player.reports[i]));
  }
}
