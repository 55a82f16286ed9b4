// The song catalogue as the game loads it: the shipped catalogue's JSON, then the player's own
// catalogue merged after it. The input is the shipped text, optionally followed by a NUL byte and
// the player's text (without one, the same text stands for both). No audio is opened: a path
// ending in ".ogg" reads as a one-minute clip, ".throw" makes the reader throw, anything else is
// a file that cannot be opened.
//
// Beyond not crashing: a failed load has a message and no songs; every song has its report and
// messages of valid UTF-8; a song left playable gives the beat track the beats the check
// reported, at least five; and no imported song left playable shares its progress key with
// another song.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "catalogue/catalogue_loader.h"
#include "catalogue/player_catalogue.h"
#include "fuzz_check.h"

namespace {

ClipReadResult fakeClip(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (name.ends_with(".throw")) throw std::runtime_error("the reader failed");
  if (!name.ends_with(".ogg")) return std::string("cannot open " + path.string());
  engine::AudioClip clip;
  clip.name = name;
  clip.path = path.string();
  clip.length = 60.0;
  clip.sampleRate = 44100;
  clip.channels = 2;
  clip.frames = 60 * 44100;
  return clip;
}

void checkLoad(const CatalogueLoad& load) {
  if (!load.ok) {
    fuzz::check(!load.error.empty(), "a failed load without a message");
    fuzz::check(load.data.songs.empty(), "a failed load with songs");
  }
  fuzz::check(load.reports.size() == load.data.songs.size(), "not one report per song");
  for (std::size_t i = 0; i < load.data.songs.size(); ++i) {
    const Song& song = load.data.songs[i];
    fuzz::check(song.playable == song.errors.empty(), "playable does not match the errors");
    if (!song.playable) continue;
    fuzz::check(std::isfinite(song.distanceBeat) && song.distanceBeat >= 0.0f,
                "a playable song with a bad distanceBeat");
    // What ControlMusic does with the song when a run starts.
    const std::vector<float> kept =
        filterBeatTimes(parseBeatTimes(song.s_TimeBeat), song.distanceBeat);
    fuzz::check(kept == load.reports[i].beats.bitMusic,
                "the run would keep other beats than the catalogue check reported");
    fuzz::check(kept.size() >= kMinimumKeptBeats, "a playable song with too few beats");
  }
}

// The songs' messages quote texts from the file, cut when long: never inside a character, so
// that the JSON report (pulserun catalogue check --json) stays valid UTF-8. (A syntax error's
// message shows the bytes the parser stopped at as they are; the report replaces bad ones.)
void checkMessages(const CatalogueLoad& load) {
  nlohmann::json all = nlohmann::json::array();
  for (const Song& song : load.data.songs)
    for (const std::string& e : song.errors) all.push_back(e);
  for (const SongReport& r : load.reports)
    for (const std::string& w : r.warnings) all.push_back(w);
  try {
    (void)all.dump();
  } catch (const nlohmann::json::exception&) {
    fuzz::check(false, "a song's message is not valid UTF-8");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string_view shippedText = input.substr(0, nul);
  const std::string_view playerText = nul == std::string_view::npos ? input : input.substr(nul + 1);
  const std::filesystem::path folder = "/nonexistent/pulserun-fuzz/assets";

  CatalogueLoad shipped = parseCatalogue(shippedText, folder, fakeClip, "catalogue.json");
  checkLoad(shipped);
  checkMessages(shipped);
  const std::size_t shippedSongs = shipped.data.songs.size();

  CatalogueLoad player =
      parseCatalogue(playerText, folder / "songs", fakeClip, "songs/catalogue.json");
  checkLoad(player);
  if (!shipped.ok) return 0;  // the game stops here, before it looks for the player's songs
  mergePlayerSongs(shipped, std::move(player));
  checkLoad(shipped);
  checkMessages(shipped);

  std::set<std::int32_t> keys;
  for (std::size_t i = 0; i < shipped.data.songs.size(); ++i) {
    const Song& song = shipped.data.songs[i];
    fuzz::check(song.id == static_cast<std::int32_t>(i) || i < shippedSongs,
                "an imported song's id is not its merged index");
    if (i < shippedSongs) {
      if (song.progressKey >= 0) keys.insert(song.progressKey);
      continue;
    }
    if (!song.playable) continue;
    fuzz::check(song.progressKey >= kFirstImportedProgressKey,
                "a playable imported song without its progress key");
    fuzz::check(keys.insert(song.progressKey).second,
                "a playable imported song shares its progress key");
  }
  return 0;
}
