#pragma once
// Where an edit lives in a song's catalogue record. An edited song keeps what the analysis made
// under "analysis" ({"s_TimeBeat", "bpm", "distanceBeat"}) and the edit under "beatEdit"
// ({"tempoScale", "shiftBeats", "offsetMs", "start", "end"}); its top-level "s_TimeBeat", "bpm"
// and "distanceBeat" are the edited map, so the game plays it as any other. A song never edited
// (or whose edit was reset) has neither field: its top-level fields are the analysis.

#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "beat_edit/beat_edit.h"

namespace beat_edit {

inline constexpr const char* kAnalysisField = "analysis";
inline constexpr const char* kBeatEditField = "beatEdit";

// The analysis's fields of `record` ("analysis", else the top-level ones) as they are written,
// or why they cannot be read.
std::variant<nlohmann::ordered_json, std::string> storedAnalysis(
    const nlohmann::ordered_json& record);
// The same read as beats.
MapAnalysis mapAnalysis(const nlohmann::ordered_json& analysis);

// The record's edit (none when it has no "beatEdit"), or what is wrong with it.
std::variant<BeatEdit, std::string> storedEdit(const nlohmann::ordered_json& record);

// The played map: the top-level fields the game reads.
struct PlayedMap {
  std::string s_TimeBeat;
  float distanceBeat = 0.0f;
  double bpm = 0.0;
};

// Writes `edit` over `analysis` (as storedAnalysis gives it) into `record`, with `played` the map
// they make. An empty edit leaves the analysis as the top-level fields and no edit fields.
void writeEdit(nlohmann::ordered_json& record, const nlohmann::ordered_json& analysis,
               const BeatEdit& edit, const PlayedMap& played);

}  // namespace beat_edit
