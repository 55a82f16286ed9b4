#pragma once
// The beat grid: the beats of a song as one chain that keeps to a tempo path (which may change
// gradually), found by dynamic programming, then each beat placed on its onset to a fraction of a
// hop. Beats with no onset of their own (a syncopated bar, a breakdown) are placed between their
// neighbours, so the grid never wanders off the pulse.

#include <functional>
#include <vector>

#include "beatmap/onset_curve.h"

namespace beatmap {

// The beat period, in seconds, at a moment of the song.
using TempoPath = std::function<double(double seconds)>;

// Beat times over the whole of `fine`, following `period`. The chain is scored on `guide` (in
// the same steps as `fine`: the tracker's coarser detection function resampled to them) blended
// with `fine`, both against their own level around each moment, so a quiet intro counts as much
// as a loud chorus. A first loose chain measures the tempo path; a second keeps to it tightly.
std::vector<double> chainBeats(const OnsetCurve& fine, const OnsetCurve& guide,
                               const TempoPath& period);

struct GridBeat {
  double seconds = 0.0;
  double strength = 0.0;  // the onset under the beat, against the beats around it
  double level = 0.0;     // the same against the song's typical beat
  double height = 0.0;    // the onset under the beat, on the curve's own scale
  bool onOnset = false;   // placed on an onset of its own, not between its neighbours
};

// Each of `beats` moved onto the peak of `fine` within 20 ms (to a fraction of a step), or, when
// it has no clear onset there, between the nearest beats that do.
std::vector<GridBeat> placeOnOnsets(const OnsetCurve& fine, const std::vector<double>& beats);

// Between two beats that a sound starts on (`attacks`, one for each beat of `grid`) with only
// beats in between that none starts on (a breakdown with one chord a bar), the onsets say nothing
// of the tempo and the chain may have kept one of its own. When the gap holds a whole number of
// the beat periods around it, and the chain's count is off them, the gap gets that many beats,
// evenly spaced.
std::vector<GridBeat> recountSparseGaps(const std::vector<GridBeat>& grid,
                                        const std::vector<bool>& attacks);

}  // namespace beatmap
