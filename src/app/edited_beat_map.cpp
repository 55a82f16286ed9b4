/*
 * Applies a player's beat edit to an analysed song and builds the map from the moved beats, or
 * returns a sentence saying why too few remain.
 */
#include "app/edited_beat_map.h"

#include "catalogue/beat_time_analysis.h"

namespace pulserun {

std::variant<EditedBeatMap, std::string> editedBeatMap(const beat_edit::MapAnalysis& analysis,
                                                       const beat_edit::BeatEdit& edit,
                                                       double audioSeconds) {
  EditedBeatMap out;
  const std::vector<double> beats = beat_edit::editedBeatTimes(analysis.beats, edit);
  out.map = makeImportedBeatMap(beats, audioSeconds);
  out.bpm = analysis.bpm * edit.tempoScale;
  // Beats moved to or before the start are passed over: -0.2, 0 and 0.45 give 0.45.
  for (double t : beats)
    if (t > 0.0) {
      out.firstBeat = t;
      break;
    }
  // Counts the beats that survived the map's spacing, not those the edit produced.
  if (out.map.kept < kMinimumKeptBeats)
    return beat_edit::describeEdit(edit) + " leaves " + std::to_string(out.map.kept) +
           " beats for the track, which needs " + std::to_string(kMinimumKeptBeats);
  return out;
}

}  // namespace pulserun
