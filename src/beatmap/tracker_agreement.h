#pragma once
// The grid never makes a steady tracker worse. Where the chain and the tracker's beats (at the
// chain's octave) disagree, the chain's beats are the tracker's whenever the tracker keeps a
// steady beat there, unless the onsets under the chain's beats are clearly the stronger: a
// refinement must be borne out by the music, not merely allowed by it.

#include <vector>

#include "beatmap/onset_curve.h"

namespace beatmap {

// `chain` (seconds, ascending) with its stretches of disagreement with `tracker` (seconds,
// ascending, on the same clock) decided as above, on the evidence of `onsets`.
std::vector<double> keepSteadyTracker(const std::vector<double>& chain,
                                      const std::vector<double>& tracker, const OnsetCurve& onsets);

}  // namespace beatmap
