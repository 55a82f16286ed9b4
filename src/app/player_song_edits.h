#pragma once
// The changes a player makes to one of their own songs after importing it, on the catalogue file
// that holds it: edit its beats, run its analysis again, remove it. `pulserun songs` and the
// beat-map screen both go through these, so both write the same records. Every change is one
// atomic save of the catalogue (song_import/song_catalogue_file.h); a change that fails writes
// nothing.

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/edited_beat_map.h"
#include "beat_edit/beat_edit.h"

namespace pulserun {

// A song's map as the player sees it: its tempo, the beats in its map and on the track, the
// first beat.
struct MapSummary {
  double bpm = 0.0;
  std::size_t beats = 0, kept = 0;
  double firstBeat = 0.0;
};
// "120.0 BPM, 300 beats (290 on the track), first beat at 0.52 s"
std::string describeMap(const MapSummary& map);

// What the catalogue holds of a song to edit.
struct PlayerSongEdit {
  nlohmann::ordered_json analysis;  // as edit_record.h stores it
  beat_edit::MapAnalysis analysisBeats;
  beat_edit::BeatEdit edit;
  std::filesystem::path audio;  // the copy in the data folder
  double audioSeconds = 0.0;
  MapSummary played;  // the map the catalogue has the run play now
};

// The song `name` of `catalogue` (the player's own), or why it cannot be edited: no such song, a
// damaged record, audio that cannot be read. `shipped`, when given, is the shipped catalogue, so
// a shipped song's name is refused as one.
std::variant<PlayerSongEdit, std::string> readPlayerSong(
    const std::filesystem::path& catalogue, const std::string& name,
    const std::optional<std::filesystem::path>& shipped = std::nullopt);

// What a change left: the map before and after it, and the edit kept.
struct SongChange {
  MapSummary before, after;
  beat_edit::BeatEdit edit;
  EditedBeatMap played;
};

// Saves `edit` (the whole edit, not a change of it) for song `name`.
std::variant<SongChange, std::string> saveSongEdit(const std::filesystem::path& catalogue,
                                                   const std::string& name,
                                                   const beat_edit::BeatEdit& edit);

// Called now and then while an analysis runs: what it does, and the share done (0 to 1).
using AnalysisProgress = std::function<void(const char* stage, double share)>;

// Runs the analysis of song `name` again on its audio copy, as the import runs it: the new
// analysis ({"s_TimeBeat", "bpm", "distanceBeat"}), or why there is none. Reads the catalogue
// and writes nothing, so it may run on a worker thread.
std::variant<nlohmann::ordered_json, std::string> analyseAgain(
    const std::filesystem::path& catalogue, const std::string& name,
    const AnalysisProgress& progress = {});
// Stores `analysis` as song `name`'s, keeping its edit, and the map they make; refused, writing
// nothing, when the edit would leave the track too few beats.
std::variant<SongChange, std::string> saveAnalysis(const std::filesystem::path& catalogue,
                                                   const std::string& name,
                                                   const nlohmann::ordered_json& analysis);

// Takes song `name` out of `catalogue` and deletes its audio copy (only one inside the
// catalogue's folder that no other song uses); says on `report` what it did. Empty when done,
// else why nothing was removed.
std::string removePlayerSong(const std::filesystem::path& catalogue, const std::string& name,
                             std::ostream& report);

}  // namespace pulserun
