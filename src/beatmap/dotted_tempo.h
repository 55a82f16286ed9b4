#pragma once
// A tracker may lock to a beat and a half: at a fast tempo over a syncopated bass, its tempo path
// can settle at two thirds of the tempo that the kick and snare keep (its prior favours tempi
// near 120 BPM), which no halving or doubling mends. The onsets tell: at the beat's own period
// they repeat more strongly than at the tracker's.

#include "beatmap/beat_grid.h"
#include "beatmap/onset_curve.h"

namespace beatmap {

// How strongly `onsets` repeat at two thirds of `period` against at `period` itself: in
// stretches of a few seconds (so a tempo that moves keeps one period in each), a comb of the
// autocorrelation at the first four multiples of each period; the median over the stretches.
// Songs whose tracker keeps the beat give 0.1 to 0.8; one locked to a beat and a half, over 1.
double dottedBeatRatio(const OnsetCurve& onsets, const TempoPath& period);

}  // namespace beatmap
