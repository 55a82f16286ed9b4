/*
 * Turns an analysed song into files on disk and a record in the catalogue. addSong does the whole
 * job under one lock: it reads the catalogue, rules out a source already imported, settles the
 * name, copies audio and cover, then saves the record. The helpers pick file and song names that
 * are still free. Each failure after a copy removes the copies already made before it returns.
 */
#include "song_import/catalogue_addition.h"

#include <cctype>
#include <cmath>

#include "catalogue/beat_time_string.h"
#include "catalogue/player_catalogue.h"
#include "song_import/atomic_file.h"

namespace song_import {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using pulserun::SongCatalogueFile;

namespace {

// A file name in `folder` for a copy of the song: its name in lower case letters and digits
// joined by '_', with `extension`, and a number added while the name is taken.
fs::path freeFileName(const std::string& name, std::string extension, const fs::path& folder) {
  // "My Song!" becomes "my_song": the space turns into '_', and the one left by '!' is stripped at
  // the end. With extension ".MP3" the first candidate is my_song.mp3, then my_song_2.mp3.
  std::string stem;
  for (char c : name) {
    // std::isalnum and std::tolower are undefined for negative values, which a plain char can hold
    // in non-ASCII text.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) {
      stem += static_cast<char>(std::tolower(u));
    } else if (!stem.empty() && stem.back() != '_') {
      stem += '_';
    }
  }
  while (!stem.empty() && stem.back() == '_') stem.pop_back();
  // A name such as "!!!" leaves nothing to build on.
  if (stem.empty()) stem = "song";
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  fs::path candidate = stem + extension;
  std::error_code ec;
  for (int n = 2; fs::exists(folder / candidate, ec); ++n)
    candidate = stem + "_" + std::to_string(n) + extension;
  return candidate;
}

// Whether the target is the catalogue the game lists after the shipped songs.
bool isPlayersCatalogue(const ImportSettings& settings) {
  if (settings.dataDir.empty()) return false;
  const fs::path own = playerCataloguePath(settings.dataDir);
  std::error_code ec;
  // equivalent compares the files themselves, so links and different spellings match, but it fails
  // when a file does not exist yet. The resolved paths are compared for that case.
  if (fs::equivalent(settings.catalogue, own, ec)) return true;
  return fs::weakly_canonical(settings.catalogue, ec) == fs::weakly_canonical(own, ec);
}

// The record must hold s_Name as text: operator[] on a const object does not cope with a missing
// key, and get throws on another type.
std::string quotedName(const ordered_json& song) {
  return "\"" + song["s_Name"].get<std::string>() + "\"";
}

// A name the list does not show yet: `name`, else "name (2)", "name (3)", ...
std::string freeSongName(const ImportSettings& settings, const SongCatalogueFile& target,
                         const std::string& name) {
  // Each try goes through nameClash, so a numbered name is also checked against the shipped songs
  // where those count.
  std::string candidate = name;
  for (int n = 2; !nameClash(settings, target, candidate).empty(); ++n)
    candidate = name + " (" + std::to_string(n) + ")";
  return candidate;
}

ImportOutcome failed(const SongToAdd& song, std::string why) {
  ImportOutcome outcome;
  outcome.kind = ImportOutcome::Kind::Failed;
  outcome.source = song.source.path;
  outcome.name = song.name;
  outcome.artist = song.artist;
  outcome.why = std::move(why);
  return outcome;
}

}  // namespace

// The mutex is not recursive and addSong takes it itself, so a caller already holding it must not
// call addSong.
std::mutex& catalogueLock() {
  static std::mutex lock;
  return lock;
}

std::optional<std::string> importedAs(const SongCatalogueFile& catalogue,
                                      const SourceFingerprint& source) {
  // A hand edit may leave any value in any field: only the shapes the import writes match.
  const auto holds = [](const ordered_json& object, const char* key, const ordered_json& value) {
    const auto it = object.find(key);
    return it != object.end() && *it == value;
  };
  for (const ordered_json& song : catalogue.songs()) {
    if (!song.is_object()) continue;
    const auto from = song.find("source");
    if (from == song.end() || !from->is_object()) continue;
    // Hash and size must both match. The path is not compared, so a moved or renamed source is
    // still recognised.
    if (holds(*from, "hash", source.hash) && holds(*from, "bytes", source.bytes)) {
      const auto name = song.find("s_Name");
      // A match without a usable name still returns a value, an empty text, because nullopt would
      // mean the file was never imported.
      return name != song.end() && name->is_string() ? name->get<std::string>() : std::string();
    }
  }
  return std::nullopt;
}

std::string nameClash(const ImportSettings& settings, const SongCatalogueFile& target,
                      const std::string& name) {
  const bool players = isPlayersCatalogue(settings);
  // The target is searched first, since a song found there can be removed and the message says
  // how. The command names the catalogue only when it is not the player's own.
  if (const ordered_json* song = target.findLookingLike(name)) {
    return "the song list already has a song named " + quotedName(*song) + " (in " +
           settings.catalogue.string() + "); choose another --name, or first remove that song " +
           "with 'pulserun songs remove " + quotedName(*song) +
           (players ? "" : " --catalogue " + settings.catalogue.string()) + "'";
  }
  if (!players) return {};
  if (settings.shippedCatalogue.empty()) return {};
  std::string ignored;
  // A shipped catalogue that cannot be opened does not block the import; its names simply go
  // unchecked.
  const std::optional<SongCatalogueFile> shipped =
      SongCatalogueFile::open(settings.shippedCatalogue, ignored);
  if (const ordered_json* song = shipped ? shipped->findLookingLike(name) : nullptr)
    return "the song list already has a song named " + quotedName(*song) +
           " (it comes with the game); choose another --name";
  return {};
}

ImportOutcome addSong(const ImportSettings& settings, const SongToAdd& song,
                      const SongAnalysis& analysis) {
  // Held until the return, so the checks, the choice of free file names and the save all rest on
  // the same state of the catalogue.
  const std::lock_guard<std::mutex> hold(catalogueLock());
  std::string error;
  std::optional<SongCatalogueFile> catalogue = SongCatalogueFile::open(settings.catalogue, error);
  if (!catalogue) return failed(song, error);
  // Checked before the name: a file imported twice would otherwise clash with its own earlier
  // record, or be added again under a numbered name.
  if (const std::optional<std::string> before = importedAs(*catalogue, song.source)) {
    ImportOutcome outcome =
        failed(song, song.source.path.string() + " is already imported, as \"" + *before + "\"");
    outcome.kind = ImportOutcome::Kind::AlreadyImported;
    outcome.name = *before;
    return outcome;
  }
  std::string name = song.name;
  if (song.nameGiven) {
    if (std::string clash = nameClash(settings, *catalogue, name); !clash.empty())
      return failed(song, clash);
  } else {
    name = freeSongName(settings, *catalogue, name);
  }
  // Asked before any file is copied, so a refusal here has nothing to clean up.
  if (!catalogue->nextProgressKey())
    return failed(song, settings.catalogue.string() +
                            " has no progress key left to give (a progressKey or "
                            "nextProgressKey in it is 2147483647 or more)");

  // The files first, then the catalogue that names them: a crash between the two leaves only
  // unlisted copies, never a song without its audio.
  const fs::path folder = catalogue->folder().empty() ? fs::path(".") : catalogue->folder();
  std::error_code ec;
  // An error here is not reported by itself; the copy below then fails and gives the reason.
  fs::create_directories(folder, ec);
  const fs::path audio = freeFileName(name, song.source.path.extension().string(), folder);
  if (std::string why = pulserun::copyFileAtomically(song.source.path, folder / audio);
      !why.empty())
    return failed(song, why);
  fs::path cover;
  if (song.cover) {
    fs::create_directories(folder / "covers", ec);
    // Named after the audio file as finally chosen, so intro_2.mp3 gets covers/intro_2 with the
    // image's extension, numbered again only if that is taken.
    cover = fs::path("covers") /
            freeFileName(audio.stem().string(), song.cover->extension, folder / "covers");
    if (std::string why = pulserun::writeFileAtomically(folder / cover, song.cover->bytes);
        !why.empty()) {
      fs::remove(folder / audio, ec);
      return failed(song, why);
    }
  }

  // One decimal for the tempo, three for the length: 127.96 becomes 1279.6, rounds to 1280 and is
  // stored as 128.0.
  const double bpm = std::round(analysis.beats.bpm * 10) / 10;
  const double seconds = std::round(analysis.audio.seconds() * 1000) / 1000;
  ordered_json record = {{"s_Name", name}};
  if (!song.artist.empty()) record["artist"] = song.artist;
  record["typeSong"] = typeSongName(settings.type);
  // Stores the number that formatBeatTime's text reads back as, not the full double.
  record["distanceBeat"] = std::stod(formatBeatTime(analysis.map.distanceBeat));
  record["bpm"] = bpm;
  record["s_TimeBeat"] = analysis.map.s_TimeBeat;
  // Relative to the catalogue's folder and with forward slashes.
  record["audio"] = audio.generic_string();
  if (!cover.empty()) record["cover"] = cover.generic_string();
  record["seconds"] = seconds;
  record["source"] = {{"path", song.source.path.string()},
                      {"bytes", song.source.bytes},
                      {"hash", song.source.hash}};
  catalogue->add(std::move(record));
  // Without the saved record nothing would refer to the copies, so they are removed again.
  if (std::string why = catalogue->save(); !why.empty()) {
    fs::remove(folder / audio, ec);
    if (!cover.empty()) fs::remove(folder / cover, ec);
    return failed(song, why);
  }

  ImportOutcome outcome;
  outcome.kind = ImportOutcome::Kind::Added;
  outcome.source = song.source.path;
  outcome.name = name;
  outcome.artist = song.artist;
  outcome.bpm = bpm;
  outcome.seconds = seconds;
  outcome.beats = static_cast<int>(analysis.map.beats);
  outcome.hasCover = !cover.empty();
  // The new record was appended, so it is the last one.
  outcome.catalogueIndex = static_cast<int>(catalogue->songs().size()) - 1;
  return outcome;
}

}  // namespace song_import
