#pragma once
// The map a run plays of an edited song: the analysis's beats moved by the edit, then kept and
// spaced the way the import does it (song_import/imported_beat_map.h).

#include <string>
#include <variant>

#include "beat_edit/beat_edit.h"
#include "song_import/imported_beat_map.h"

namespace pulserun {

struct EditedBeatMap {
  ImportedBeatMap map;
  double bpm = 0.0;        // the analysis's tempo times the edit's scale
  double firstBeat = 0.0;  // seconds; 0 with no beat
};

// The played map of `analysis` under `edit` for a song `audioSeconds` long, or why it cannot be
// played (fewer beats left for the track than it needs).
std::variant<EditedBeatMap, std::string> editedBeatMap(const beat_edit::MapAnalysis& analysis,
                                                       const beat_edit::BeatEdit& edit,
                                                       double audioSeconds);

}  // namespace pulserun
