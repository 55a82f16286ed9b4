/*
 * Turns catalogue JSON into songs with a report for each, and keeps going past a bad song or field
 * so that one load shows as many problems as possible. loadCatalogue reads the file and hands its
 * text to parseCatalogue, which checks the overall shape and then runs loadSong on each array
 * element in order. Failures of the file or its shape end the load with an error text, while
 * failures within a song go through SongChecker into that song's own errors, which decide whether
 * it is playable. Duplicates are looked for last, since that compares finished songs with each
 * other.
 */
#include "catalogue/catalogue_loader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "catalogue/message_text.h"
#include "catalogue/song_name.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Used just to warn of unknown fields, so a field newly read in loadSong must be added here too,
// and the array size raised, or the loader will both use it and call it ignored.
constexpr std::array<std::string_view, 15> kSongFields = {
    "id",          "s_Name",   "name_bin",   "distanceBeat", "distanceBeatNew",
    "filterBeat",  "typeSong", "s_TimeBeat", "bpm",          "audio",
    "progressKey", "artist",   "cover",      "seconds",      "source"};

constexpr std::string_view kTimeBeatForm =
    "it must hold the beat times in seconds joined by '#', like 0.5#1#1.5";
constexpr std::string_view kTypeSongForm =
    "it must be \"Default\", \"Ad\" or \"Currency_Soft\" (or 0, 1 or 2)";
constexpr std::string_view kSecondsForm = "it must be a number of seconds, 0 or more";

// Texts from the file in messages: quoted as JSON writes them, a shown value cut when long.
constexpr std::size_t kShownValueBytes = 36;

// The limit passed is the text's own length, so names and paths are quoted whole, unlike the
// values shown by describe.
std::string jsonQuoted(const std::string& text) {
  return quotedText(text, text.size());
}

std::string describe(const json& value) {
  return describeJsonValue(value, kShownValueBytes);
}

// Collects the errors of one song, each prefixed with the song's index and name.
class SongChecker {
 public:
  // Keeps a reference, so the song must outlive the checker. Since the prefix is built anew for
  // each message, a name set after construction still shows up in later ones.
  SongChecker(std::size_t index, Song& song) : index_(index), song_(song) {}

  // An error goes into the song itself and makes it unplayable; a warning goes to the list the
  // caller passes and has no effect on playing.
  void error(const std::string& what) { song_.errors.push_back(prefix() + what); }
  void warning(std::vector<std::string>& to, const std::string& what) {
    to.push_back(prefix() + what);
  }

  std::string prefix() const {
    std::string p = "song " + std::to_string(index_) + " ";
    if (song_.s_Name.empty()) return p + "(no s_Name): ";
    return p + jsonQuoted(song_.s_Name) + ": ";
  }

 private:
  std::size_t index_;
  Song& song_;
};

// A JSON number that fits a float: empty when it is not a number or too large.
std::optional<float> asFloat(const json& value) {
  if (!value.is_number()) return std::nullopt;
  // Read as a double first so the range can be tested before narrowing: 1e39 is a fine double but
  // beyond the largest float, about 3.4e38, and converting it unchecked would be undefined.
  const double d = value.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

void readTypeSong(const json& value, SongChecker& check, Song& song) {
  if (value.is_string()) {
    if (parseTypeSongName(value.get<std::string>(), song.typeSong)) return;
  } else if (value.is_number_integer()) {
    // A number written as 2.0 is not an integer to the JSON library and is refused. One too large
    // for a signed 64-bit integer comes out negative here, so the range test below refuses it as
    // well.
    const auto n = value.get<std::int64_t>();
    if (n >= 0 && n <= 2) {
      song.typeSong = static_cast<TypeSong>(n);
      return;
    }
  }
  check.error("typeSong is " + describe(value) + "; " + std::string(kTypeSongForm));
}

// Why `relative` reaches outside `folder`, or empty when it stays inside. A catalogue names
// files for the game to open; one from elsewhere must not make it read whatever a path or a
// symbolic link points at.
std::string leavesFolder(const fs::path& folder, const fs::path& relative) {
  // Settles the dots in the text alone: "audio/../a.ogg" becomes "a.ogg" and passes, while
  // "audio/../../a.ogg" becomes "../a.ogg" and is refused by its first element.
  const fs::path lexical = relative.lexically_normal();
  if (!lexical.empty() && *lexical.begin() == "..") return "leads out of the catalogue's folder";
  std::error_code ec;
  // Resolves symbolic links but accepts a path whose last parts do not exist, so a missing file is
  // left for the caller to report. The folder is empty when the catalogue was given as a bare file
  // name, and then means the current directory.
  const fs::path base = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) return {};
  const fs::path target = fs::weakly_canonical(base / lexical, ec);
  if (ec) return {};
  // With base /songs and target /music/a.ogg this gives "../music/a.ogg", which starts with "..".
  // It is empty when no relative path exists, as between two Windows drives, and that counts as
  // outside too.
  const fs::path inside = target.lexically_relative(base);
  if (inside.empty() || *inside.begin() == "..")
    return "is a symbolic link to " + jsonQuoted(target.string()) + ", outside the folder";
  return {};
}

void readAudio(const json& value, const fs::path& folder, const ClipReader& readClip,
               SongChecker& check, Song& song) {
  if (value.is_null()) return;  // a placeholder
  if (!value.is_string()) {
    check.error("audio is " + describe(value) +
                "; it must be the path of the song's audio file, relative to the catalogue");
    return;
  }
  const std::string text = value.get<std::string>();
  if (text.empty()) {
    check.error("audio is empty; leave it out, or set it to null, for a song without audio");
    return;
  }
  const fs::path relative(text);
  // Must be tested before the path is joined to the folder, because joining an absolute path with
  // the / operator discards the folder on its left.
  if (relative.is_absolute()) {
    check.error("audio is " + jsonQuoted(text) +
                ", an absolute path; it must be relative to the catalogue's folder");
    return;
  }
  if (const std::string why = leavesFolder(folder, relative); !why.empty()) {
    check.error("audio " + jsonQuoted(text) + " " + why +
                "; a song's audio must be inside the catalogue's folder");
    return;
  }
  ClipReadResult clip;
  // An exception from the reader becomes the same kind of failure text it could have returned, so
  // one broken clip costs its own song and not the whole load.
  try {
    clip = readClip(folder / relative);
  } catch (const std::exception& e) {
    clip = std::string(e.what());
  }
  if (const auto* reason = std::get_if<std::string>(&clip)) {
    check.error("audio " + jsonQuoted(text) + ": " + *reason);
    return;
  }
  // Reached when every test above has passed. The other ways out leave song.audio unset, and
  // loadSong relies on that to tell refused audio from loaded audio.
  song.audio = std::make_shared<engine::AudioClip>(std::get<engine::AudioClip>(std::move(clip)));
}

// A cover is only looked at, never needed: one that cannot be used leaves the song without a
// cover and with a warning, and the song still plays. Like the audio, it must stay inside the
// catalogue's folder.
void readCover(const json& value, const fs::path& folder, SongChecker& check, Song& song,
               std::vector<std::string>& warnings) {
  if (value.is_null()) return;
  // A value of the wrong kind, or an empty string, is a mistake in the record and so an error that
  // makes the song unplayable; a well-formed path that cannot be used gets just the warning
  // further down.
  if (!value.is_string() || value.get<std::string>().empty()) {
    check.error("cover is " + describe(value) +
                "; it must be the path of the song's cover image, relative to the catalogue");
    return;
  }
  const std::string text = value.get<std::string>();
  const fs::path relative(text);
  // Stays empty when the path is relative, inside the folder and names a regular file; the tests
  // run in that order, and the first to fail supplies the reason.
  std::string why;
  if (relative.is_absolute()) {
    why = "is an absolute path; it must be relative to the catalogue's folder";
  } else if (why = leavesFolder(folder, relative); !why.empty()) {
    why += "; a song's cover must be inside the catalogue's folder";
  } else if (std::error_code ec; !fs::is_regular_file(folder / relative, ec)) {
    why = "is not there";
  }
  if (!why.empty()) {
    check.warning(warnings, "cover " + jsonQuoted(text) + " " + why + "; the song has no cover");
    return;
  }
  // Stored already joined to the folder, unlike the text in the record. The image itself is not
  // opened here, so a file that is no image is not noticed.
  song.cover = (folder / relative).string();
}

// The gap filter keeps a beat only when it comes after the last one kept, so a piece earlier
// than the one before it is dropped without a word; the author should hear of it.
void warnOfBeatsOutOfOrder(const std::string& timeBeat, SongChecker& check,
                           std::vector<std::string>& warnings) {
  const std::vector<std::string_view> pieces = splitBeatTimeString(timeBeat);
  std::size_t backwards = 0;
  std::string first;
  // Each time is compared with the readable piece just before it, not with the last kept beat. In
  // "1#5#2#3#4" the 2 alone counts as going back, though the filter also drops 3 and 4 for lying
  // before 5. Starting from 0 makes a negative first time count as well.
  float previous = 0.0f;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const BeatTime t = parseBeatTime(pieces[i]);
    // Unreadable pieces are already errors from the analysis; skipping them leaves previous at the
    // last readable time.
    if (t.status != BeatTimeStatus::Ok) continue;
    // The increment runs just for a piece that goes back, and its old value is 0 for the first of
    // them alone, so the message describes that piece while backwards goes on counting. With three
    // such pieces the warning adds "and 2 more".
    if (t.value < previous && backwards++ == 0)
      first = "piece " + std::to_string(i + 1) + " of s_TimeBeat (" + formatBeatTime(t.value) +
              " s) comes before the beat ahead of it (" + formatBeatTime(previous) + " s)";
    previous = t.value;
  }
  if (backwards == 0) return;
  check.warning(warnings, first +
                              (backwards > 1 ? " and " + std::to_string(backwards - 1) +
                                                   " more pieces go back in time"
                                             : std::string()) +
                              "; beats must be in time order, and the gap filter drops every "
                              "beat that goes back");
}

// Two songs the list cannot tell apart: the same name, or the same audio with the same beats.
// Both still play (their progress is kept apart by index); the author should hear of it.
// Placeholders are locked rows that may well share a name ("Coming Soon").
void warnOfDuplicates(CatalogueLoad& load) {
  const std::vector<Song>& songs = load.data.songs;
  // Each song is compared with the ones before it and stops at its first match, so the later song
  // gets the warning, and at most one. With songs 0, 1 and 2 all sharing a name, 1 and 2 each name
  // song 0.
  for (std::size_t i = 1; i < songs.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      SongChecker check(i, load.data.songs[i]);
      const std::string other = "song " + std::to_string(j);
      if (songs[i].audio && songs[j].audio &&
          songNamesLookAlike(songs[i].s_Name, songs[j].s_Name)) {
        check.warning(
            load.reports[i].warnings,
            "has the same name as " + other + "; the song list shows two rows that look alike");
        break;
      }
      // The paths are compared after tidying their text, so "audio/./a.ogg" equals "audio/a.ogg";
      // links are not followed here.
      if (songs[i].audio && songs[j].audio && songs[i].s_TimeBeat == songs[j].s_TimeBeat &&
          fs::path(songs[i].audio->path).lexically_normal() ==
              fs::path(songs[j].audio->path).lexically_normal()) {
        check.warning(load.reports[i].warnings,
                      "has the same audio and beats as " + other + ", a copy of it");
        break;
      }
    }
  }
}

Song loadSong(const json& record, std::size_t index, const fs::path& folder,
              const ClipReader& readClip, LateBeats lateBeats, SongReport& report) {
  Song song;
  // The index is the fallback; a valid "id" field replaces it below. Messages go on using the
  // index, whatever the id.
  song.id = static_cast<std::int32_t>(index);
  SongChecker check(index, song);
  // Has to come before the field lookups, which need an object. The early return skips the final
  // playable test, so the flag is cleared by hand.
  if (!record.is_object()) {
    check.error("is " + describe(record) + ", not an object with the song's fields");
    song.playable = false;
    return song;
  }

  // The name first, so that every later message can carry it.
  if (const auto it = record.find("s_Name"); it == record.end()) {
    check.error("s_Name is missing; every song needs the name the song list shows");
  } else if (!it->is_string()) {
    // A name of nothing but blanks, tabs or line ends counts as empty, since it would show as a
    // blank row.
    check.error("s_Name is " + describe(*it) + "; it must be the song's name as text");
  } else if (it->get<std::string>().find_first_not_of(" \t\r\n") == std::string::npos) {
    check.error("s_Name is empty; every song needs the name the song list shows");
  } else {
    song.s_Name = it->get<std::string>();
  }

  for (const auto& [key, value] : record.items()) {
    if (std::find(kSongFields.begin(), kSongFields.end(), key) == kSongFields.end()) {
      check.warning(report.warnings, "unknown field \"" + key + "\" is ignored");
    }
  }

  if (const auto it = record.find("id"); it != record.end()) {
    // The upper bound is checked on the 64-bit value, before the cast to 32 bits could change it.
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0 &&
        it->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
      song.id = static_cast<std::int32_t>(it->get<std::int64_t>());
    } else {
      check.error("id is " + describe(*it) + "; it must be a whole number, 0 or more");
    }
  }

  if (const auto it = record.find("progressKey"); it != record.end()) {
    if (it->is_number_integer() && it->get<std::int64_t>() >= kFirstImportedProgressKey &&
        it->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
      song.progressKey = static_cast<std::int32_t>(it->get<std::int64_t>());
    } else {
      check.error("progressKey is " + describe(*it) + "; it must be a whole number, " +
                  std::to_string(kFirstImportedProgressKey) +
                  " or more (the song's progress is stored under it)");
    }
  }

  if (const auto it = record.find("name_bin"); it != record.end()) {
    if (it->is_string()) {
      song.name_bin = it->get<std::string>();
    } else {
      check.error("name_bin is " + describe(*it) + "; it must be text");
    }
  }

  // Kept apart from song.distanceBeat because 0 is a valid gap there, and the analysis has to tell
  // a song that gives 0 from one with no usable value.
  std::optional<float> distance;  // empty while the song has no usable distanceBeat
  if (const auto it = record.find("distanceBeat"); it == record.end()) {
    check.error("distanceBeat is missing; " + std::string(kSecondsForm));
  } else if (const auto d = asFloat(*it); !d || *d < 0.0f) {
    check.error("distanceBeat is " + describe(*it) + "; " + std::string(kSecondsForm));
  } else {
    song.distanceBeat = *d;
    distance = *d;
  }
  // Set here for songs whose s_TimeBeat is missing or not text; otherwise the analysis below
  // replaces the whole of report.beats.
  report.beats.minDistanceBeat = distance;

  if (const auto it = record.find("distanceBeatNew"); it != record.end()) {
    if (const auto d = asFloat(*it)) {
      song.distanceBeatNew = *d;
    } else {
      check.error("distanceBeatNew is " + describe(*it) + "; it must be a number");
    }
  }

  if (const auto it = record.find("filterBeat"); it != record.end()) {
    if (it->is_boolean()) {
      song.filterBeat = it->get<bool>();
    } else {
      check.error("filterBeat is " + describe(*it) + "; it must be true or false");
    }
  }

  if (const auto it = record.find("typeSong"); it == record.end()) {
    check.error("typeSong is missing; " + std::string(kTypeSongForm));
  } else {
    readTypeSong(*it, check, song);
  }

  if (const auto it = record.find("s_TimeBeat"); it == record.end()) {
    check.error("s_TimeBeat is missing; " + std::string(kTimeBeatForm));
  } else if (!it->is_string()) {
    check.error("s_TimeBeat is " + describe(*it) + "; " + std::string(kTimeBeatForm));
  } else {
    song.s_TimeBeat = it->get<std::string>();
    // With a bad distanceBeat the song is refused already; its pieces are still worth checking.
    report.beats = analyseBeatTimeString(song.s_TimeBeat, distance);
    // Copied into the song with its prefix, so a single bad piece makes the song unplayable. The
    // report keeps the same texts without the prefix.
    for (const std::string& e : report.beats.errors) check.error(e);
  }

  if (const auto it = record.find("bpm"); it != record.end()) {
    if (const auto bpm = asFloat(*it); bpm && *bpm > 0.0f) {
      song.bpm = *bpm;
    } else {
      check.error("bpm is " + describe(*it) +
                  "; it must be the tempo of the music in beats per minute, more than 0");
    }
  }

  if (const auto it = record.find("artist"); it != record.end()) {
    if (it->is_string()) {
      song.artist = it->get<std::string>();
    } else {
      check.error("artist is " + describe(*it) + "; it must be text");
    }
  }

  // Checked but not stored, as is "source" below: a bad value still makes the song unplayable.
  if (const auto it = record.find("seconds"); it != record.end()) {
    if (const auto seconds = asFloat(*it); !seconds || *seconds < 0.0f) {
      check.error("seconds is " + describe(*it) + "; " + std::string(kSecondsForm));
    }
  }

  if (const auto it = record.find("source"); it != record.end() && !it->is_object()) {
    check.error("source is " + describe(*it) +
                "; it must be an object naming the file the song was imported from");
  }

  if (const auto it = record.find("audio"); it != record.end()) {
    readAudio(*it, folder, readClip, check, song);
  }
  if (const auto it = record.find("cover"); it != record.end()) {
    readCover(*it, folder, check, song, report.warnings);
  }
  warnOfBeatsOutOfOrder(song.s_TimeBeat, check, report.warnings);

  const auto audioField = record.find("audio");
  // Leaving audio out and setting it to null both mean a placeholder. A record with "audio": 5 is
  // not one, and since it ends up with no clip it is marked as refused.
  const bool placeholder = audioField == record.end() || audioField->is_null();
  report.audioRefused = !placeholder && !song.audio;
  if (placeholder && song.typeSong != TypeSong::Ad) {
    check.warning(report.warnings, std::string("has no audio (a placeholder) but typeSong is \"") +
                                       typeSongName(song.typeSong) +
                                       "\"; a placeholder is expected to be \"Ad\"");
  }
  // The clip and a non-empty list must be tested before length and back() are used. A beat exactly
  // at the end of the audio draws no warning here.
  if (lateBeats == LateBeats::Warned && song.audio && !report.beats.bitMusic.empty() &&
      report.beats.bitMusic.back() > song.audio->length) {
    check.warning(report.warnings,
                  "the last kept beat (" + formatBeatTime(report.beats.bitMusic.back()) +
                      " s) comes after the end of the audio (" +
                      formatBeatTime(static_cast<float>(song.audio->length)) + " s)");
  }

  // Must stay after the last check that can add an error, because the flag is not worked out
  // again.
  song.playable = song.errors.empty();
  return song;
}

}  // namespace

std::size_t CatalogueLoad::playableSongs() const {
  return static_cast<std::size_t>(std::count_if(
      data.songs.begin(), data.songs.end(), [](const Song& s) { return s.hasPlayableAudio(); }));
}

// The count also rules out an empty list, for which all_of alone would be true.
bool CatalogueLoad::passesChecks() const {
  return ok && playableSongs() > 0 &&
         std::all_of(data.songs.begin(), data.songs.end(),
                     [](const Song& s) { return s.errors.empty(); });
}

CatalogueLoad parseCatalogue(std::string_view jsonText, const fs::path& folder,
                             const ClipReader& readClip, std::string_view sourceName,
                             LateBeats lateBeats) {
  CatalogueLoad load;
  json root;
  try {
    // The parse_error handler must come first: it derives from json::exception, and the more
    // general handler would otherwise take it and lose the position in the text.
    root = json::parse(jsonText);
  } catch (const json::parse_error& e) {
    load.error = jsonSyntaxErrorMessage(jsonText, e, sourceName);
    return load;
  } catch (const json::exception& e) {
    // A number too large for a double ("1e400") is read, then refused.
    load.error = jsonErrorMessage(e, sourceName);
    return load;
  }

  const std::string source(sourceName);
  if (!root.is_object()) {
    load.error = source + ": the top level is " + describe(root) +
                 "; it must be an object like {\"songs\": [...]}";
    return load;
  }
  const auto songs = root.find("songs");
  if (songs == root.end()) {
    load.error = source + " has no \"songs\"; it must be an object like {\"songs\": [...]}";
    return load;
  }
  if (!songs->is_array()) {
    load.error = source + ": \"songs\" is " + describe(*songs) + "; it must be an array of songs";
    return load;
  }
  for (const auto& [key, value] : root.items()) {
    // The key is a std::string, so the comparison with the constant is by text and not by pointer.
    // The value of that field is not checked here.
    if (key != "songs" && key != kNextProgressKeyField)
      load.warnings.push_back(source + ": unknown field \"" + key + "\" is ignored");
  }
  // Just a warning, so ok still becomes true; passesChecks is what turns such a catalogue down.
  if (songs->empty()) {
    load.warnings.push_back(source + ": \"songs\" is empty; the game needs at least one song");
  }

  load.ok = true;
  load.data.songs.reserve(songs->size());
  // Sized before the loop because loadSong fills its report in place. Songs are appended in array
  // order, refused ones included, so both vectors keep the same index.
  load.reports.resize(songs->size());
  for (std::size_t i = 0; i < songs->size(); ++i) {
    load.data.songs.push_back(
        loadSong((*songs)[i], i, folder, readClip, lateBeats, load.reports[i]));
  }
  warnOfDuplicates(load);
  return load;
}

CatalogueLoad loadCatalogue(const fs::path& file, const ClipReader& readClip, LateBeats lateBeats) {
  CatalogueLoad load;
  std::error_code ec;
  // Tested first because on some systems a folder opens as a stream without complaint and fails
  // only when read.
  if (fs::is_directory(file, ec)) {
    load.error = "cannot read " + file.string() + ": it is a folder, not a catalogue file";
    return load;
  }
  // Binary mode keeps line ends as they are, so the parser sees the file's exact bytes.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    load.error = "cannot read " + file.string() + ": " + std::strerror(errno);
    return load;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file sets a failure flag on text and not the bad flag on in, so it passes here and is
  // reported by the parser as a syntax error.
  if (in.bad()) {
    load.error = "cannot read " + file.string() + ": " + std::strerror(errno);
    return load;
  }
  return parseCatalogue(text.str(), file.parent_path(), readClip, file.string(), lateBeats);
}
