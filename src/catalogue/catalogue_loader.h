#pragma once
// Loads the song catalogue from its JSON file:
//   {"songs": [{"s_Name": "Night Drive", "typeSong": "Ad", "distanceBeat": 0.3,
//               "s_TimeBeat": "0.5#1#1.5", "audio": "audio/night_drive.ogg"}, ...]}
// Field names are the Song record's. Every song is checked as the run will use it; a song that
// fails keeps its index with playable == false and messages naming the song, the field and what
// is wrong, and the other songs still load. Audio clips are opened through a ClipReader so this
// library needs no decoder; the application passes the libsndfile one.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue/beat_time_analysis.h"
#include "catalogue/song.h"
#include "engine/audio.h"

// The clip found at a path, or why there is none ("cannot open ...: Format not recognised").
using ClipReadResult = std::variant<engine::AudioClip, std::string>;
using ClipReader = std::function<ClipReadResult(const std::filesystem::path&)>;

// What the loader found out about one song beyond its record.
struct SongReport {
  BeatTimeAnalysis beats;             // the beat-time string as the beat track will read it
  std::vector<std::string> warnings;  // loadable but suspicious, e.g. a placeholder not "Ad"
  bool audioRefused = false;          // it names audio that could not be used (see its errors)
};

struct CatalogueLoad {
  // The file was read and has the catalogue's shape; its songs may still have errors. When
  // false, `error` says why (with line and column for a JSON syntax error) and data is empty.
  bool ok = false;
  std::string error;
  DataSong data;                      // every song at its catalogue index
  std::vector<SongReport> reports;    // one per song, same index
  std::vector<std::string> warnings;  // about the file as a whole

  // Songs a run can be played with: loaded without errors and with their audio
  // (Song::hasPlayableAudio). A placeholder without audio is listed, shown locked, never played.
  std::size_t playableSongs() const;
  // ok, no song with errors, and at least one playable song: placeholders are fine, but a
  // catalogue of nothing else gives the game no song to play.
  bool passesChecks() const;
};

// A song may carry "progressKey", the number its progress is stored under when that is not its
// index (a song the player imported); such numbers start here, far above any shipped index.
inline constexpr std::int32_t kFirstImportedProgressKey = 1000;
// The catalogue's own field for the next such number, so a removed song's number is never
// given to another.
inline constexpr const char* kNextProgressKeyField = "nextProgressKey";

// Whether a song whose last kept beat comes after the end of its audio is warned of. A caller that
// refuses every beat at or after the end as an error of its song (the game does, once the
// player's songs are merged in) leaves it to itself, and no warning says the same again.
enum class LateBeats { Warned, CheckedByCaller };

// Reads and checks the catalogue file; audio paths are relative to its folder.
CatalogueLoad loadCatalogue(const std::filesystem::path& file, const ClipReader& readClip,
                            LateBeats lateBeats = LateBeats::Warned);

// The same from JSON text; `sourceName` stands for the file in messages.
CatalogueLoad parseCatalogue(std::string_view jsonText, const std::filesystem::path& folder,
                             const ClipReader& readClip, std::string_view sourceName,
                             LateBeats lateBeats = LateBeats::Warned);
