/*
 * Reads and changes one song's record in a catalogue file. Both the read and the edits go through
 * openSong, which loads the file and gathers the song's analysis, edit, audio length and current
 * map; store then works out the new map, writes it into the record and saves. Functions that save
 * hold the catalogue lock from before the file is opened until they return, while reading and
 * analysing take no lock. Failures come back as text for the player.
 */
#include "app/player_song_edits.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "app/argument_error.h"
#include "app/beat_detector.h"
#include "audio/sndfile_clip_reader.h"
#include "beat_edit/edit_record.h"
#include "catalogue/beat_time_analysis.h"
#include "catalogue/beat_time_string.h"
#include "song_import/catalogue_addition.h"
#include "song_import/song_analysis.h"
#include "song_import/song_catalogue_file.h"

namespace pulserun {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

std::string describeMap(const MapSummary& map) {
  char text[160];
  std::snprintf(text, sizeof text, "%.1f BPM, %zu beats (%zu on the track), first beat at %.2f s",
                map.bpm, map.beats, map.kept, map.firstBeat);
  return text;
}

namespace {

// The map the record has the run play now.
MapSummary playedMap(const ordered_json& record) {
  // Missing fields count as an empty map at 0 BPM, and the empty case is tested before front() is
  // called.
  MapSummary out;
  const std::vector<float> times = parseBeatTimes(record.value("s_TimeBeat", std::string()));
  out.bpm = record.value("bpm", 0.0);
  out.beats = times.size();
  out.kept = filterBeatTimes(times, record.value("distanceBeat", 0.0f)).size();
  out.firstBeat = times.empty() ? 0.0 : times.front();
  return out;
}

MapSummary summaryOf(const EditedBeatMap& played) {
  return {played.bpm, played.map.beats, played.map.kept, played.firstBeat};
}

// For names a catalogue has matched; a name that was not found is shown through shownArgument
// instead.
std::string shownName(const std::string& name) {
  return "\"" + name + "\"";
}

// Keeps the loaded file beside the song read from it, so store changes and saves the same copy
// that was checked.
struct OpenSong {
  SongCatalogueFile file;
  PlayerSongEdit song;
};

// Stops at the first thing that is missing or damaged and returns its message, so a returned song
// has a readable analysis, edit and audio header.
std::variant<OpenSong, std::string> openSong(const fs::path& catalogue, const std::string& name,
                                             const std::optional<fs::path>& shipped) {
  std::string error;
  std::optional<SongCatalogueFile> file = SongCatalogueFile::open(catalogue, error);
  if (!file) return error;
  const ordered_json* record = file->find(name);
  if (!record) {
    std::string ignored;
    // Opened only to choose a better message. If the shipped catalogue cannot be read, its error
    // is dropped and the name is reported as not found.
    const std::optional<SongCatalogueFile> shippedFile =
        shipped ? SongCatalogueFile::open(*shipped, ignored) : std::nullopt;
    if (shippedFile && shippedFile->find(name))
      return shownName(name) + " comes with the game; only your own songs (imported with " +
             "'pulserun import') can be changed";
    return "there is no imported song named " + shownArgument(name) + " in " + catalogue.string() +
           "; 'pulserun songs list' shows the songs";
  }
  PlayerSongEdit song;
  auto analysis = beat_edit::storedAnalysis(*record);
  if (auto* why = std::get_if<std::string>(&analysis)) return *why;
  song.analysis = std::get<ordered_json>(analysis);
  song.analysisBeats = beat_edit::mapAnalysis(song.analysis);
  auto edit = beat_edit::storedEdit(*record);
  if (auto* why = std::get_if<std::string>(&edit)) return *why;
  song.edit = std::get<beat_edit::BeatEdit>(edit);
  const auto audio = record->find("audio");
  if (audio == record->end() || !audio->is_string())
    return shownName(name) + " names no audio (\"audio\")";
  // An absolute path is used as it stands; a relative one such as "audio/a.ogg" is taken from the
  // catalogue's folder, not the working directory.
  song.audio = fs::path(audio->get<std::string>()).is_absolute()
                   ? fs::path(audio->get<std::string>())
                   : file->folder() / audio->get<std::string>();
  auto clip = audio::readClipHeader(song.audio);
  if (auto* why = std::get_if<std::string>(&clip)) return shownName(name) + ": " + *why;
  song.audioSeconds = std::get<engine::AudioClip>(clip).length;
  song.played = playedMap(*record);
  // The record was handed out by the file, so everything read through it comes before this move.
  return OpenSong{std::move(*file), std::move(song)};
}

// Writes `analysis` and `edit` into song `name`'s record and saves the catalogue.
std::variant<SongChange, std::string> store(OpenSong& open, const std::string& name,
                                            const ordered_json& analysis,
                                            const beat_edit::BeatEdit& edit) {
  // Worked out before the record is touched, so an edit that leaves no playable map is refused
  // with the catalogue unchanged.
  auto played = editedBeatMap(beat_edit::mapAnalysis(analysis), edit, open.song.audioSeconds);
  if (auto* why = std::get_if<std::string>(&played))
    return shownName(name) + ": " + *why + "; nothing was changed";
  SongChange change;
  change.before = open.song.played;
  change.edit = edit;
  change.played = std::get<EditedBeatMap>(played);
  change.after = summaryOf(change.played);
  // The name is known to be there, since openSong found it in this same loaded file.
  ordered_json* record = open.file.findToChange(name);
  // The analysis, the edit and the map they make are written together, so the stored map matches
  // its sources.
  beat_edit::writeEdit(
      *record, analysis, edit,
      {change.played.map.s_TimeBeat, change.played.map.distanceBeat, change.played.bpm});
  if (std::string why = open.file.save(); !why.empty()) return why + "; nothing was changed";
  return change;
}

}  // namespace

std::variant<PlayerSongEdit, std::string> readPlayerSong(const fs::path& catalogue,
                                                         const std::string& name,
                                                         const std::optional<fs::path>& shipped) {
  auto open = openSong(catalogue, name, shipped);
  if (auto* why = std::get_if<std::string>(&open)) return *why;
  return std::move(std::get<OpenSong>(open).song);
}

// The edit is applied to the analysis the catalogue holds now, not to one the caller read earlier.
std::variant<SongChange, std::string> saveSongEdit(const fs::path& catalogue,
                                                   const std::string& name,
                                                   const beat_edit::BeatEdit& edit) {
  // The import may be adding a song to the same file meanwhile.
  const std::lock_guard<std::mutex> hold(song_import::catalogueLock());
  // Opened under the lock, so a song the import has just added is in the copy that gets saved.
  auto open = openSong(catalogue, name, std::nullopt);
  if (auto* why = std::get_if<std::string>(&open)) return *why;
  OpenSong& song = std::get<OpenSong>(open);
  return store(song, name, song.song.analysis, edit);
}

// Nothing is stored here: the result goes to saveAnalysis, and the lock is not held during the
// long work.
std::variant<ordered_json, std::string> analyseAgain(const fs::path& catalogue,
                                                     const std::string& name,
                                                     const AnalysisProgress& progress) {
  auto open = openSong(catalogue, name, std::nullopt);
  if (auto* why = std::get_if<std::string>(&open)) return *why;
  const PlayerSongEdit& song = std::get<OpenSong>(open).song;
  // Calling an empty std::function throws, so a caller without progress is skipped. The analysis
  // reports share then stage, the reverse of AnalysisProgress, and the lambda below swaps them.
  const auto tell = [&progress](const char* stage, double share) {
    if (progress) progress(stage, share);
  };
  std::string detectorError;
  const beat_detector::Entry* detector = loadBeatDetector(detectorError);
  if (!detector) return detectorError;
  // The same analysis as the import's (the file decoded, its beats found and kept as a track
  // keeps them), without the tempo hint, which the import does not keep.
  auto analysed =
      song_import::analyseSong(song.audio, *detector, std::nullopt,
                               [&](double share, const char* stage) { tell(stage, share); });
  if (auto* why = std::get_if<std::string>(&analysed)) return *why;
  const song_import::SongAnalysis& found = std::get<song_import::SongAnalysis>(analysed);
  // The tempo is kept to a tenth: 127.96 becomes 1279.6, rounds to 1280 and is stored as 128. The
  // distance goes through its text form and back, so the number has the precision of that format.
  return ordered_json{{"s_TimeBeat", found.map.s_TimeBeat},
                      {"bpm", std::round(found.beats.bpm * 10) / 10},
                      {"distanceBeat", std::stod(formatBeatTime(found.map.distanceBeat))}};
}

std::variant<SongChange, std::string> saveAnalysis(const fs::path& catalogue,
                                                   const std::string& name,
                                                   const ordered_json& analysis) {
  // The import may be adding a song to the same file meanwhile.
  const std::lock_guard<std::mutex> hold(song_import::catalogueLock());
  auto open = openSong(catalogue, name, std::nullopt);
  if (auto* why = std::get_if<std::string>(&open)) return *why;
  OpenSong& song = std::get<OpenSong>(open);
  // The edit is the one just read from the file, so an edit saved while the analysis was running
  // is kept.
  return store(song, name, analysis, song.song.edit);
}

std::string removePlayerSong(const fs::path& catalogue, const std::string& name,
                             std::ostream& report) {
  // The import may be adding a song to the same file meanwhile.
  const std::lock_guard<std::mutex> hold(song_import::catalogueLock());
  std::string error;
  std::optional<SongCatalogueFile> file = SongCatalogueFile::open(catalogue, error);
  if (!file) return error;
  // Hands back the removed record, which is still needed below to find the audio.
  const std::optional<ordered_json> removed = file->remove(name);
  if (!removed)
    return "there is no imported song named " + shownArgument(name) + " in " + catalogue.string() +
           "; 'pulserun songs list' shows the songs (a shipped song cannot be removed)";
  if (std::string why = file->save(); !why.empty()) return why + "; the song is still listed";
  report << "removed \"" << name << "\" from " << catalogue.string() << "\n";
  // The audio goes after the catalogue no longer names it, and only a copy inside the
  // catalogue's folder that no other song uses.
  const auto audio = removed->find("audio");
  // From here on the song is already gone from the saved file, so each early return means success
  // with the audio left alone.
  if (audio == removed->end() || !audio->is_string()) return {};
  const fs::path relative = audio->get<std::string>();
  // Normalising first catches paths that climb out midway: "a/../../b.ogg" becomes "../b.ogg" and
  // is left alone.
  if (relative.is_absolute() || relative.lexically_normal().string().starts_with("..")) return {};
  // The removed song no longer counts here, so a match means another song needs the file.
  if (file->usesAudio(audio->get<std::string>())) return {};
  std::error_code ec;
  const fs::path copy = file->folder() / relative;
  // With an error code, remove does not throw. It returns false when the file is already missing
  // or cannot be deleted; then nothing is reported and the removal still counts as done.
  if (fs::remove(copy, ec)) report << "deleted its audio " << copy.string() << "\n";
  return {};
}

}  // namespace pulserun
