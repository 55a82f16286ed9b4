#pragma once
// The phase of the beat: a chain can sit half a beat off, on the off-beat hats and a bass that
// swells on every eighth, where the change of the spectrum (which counts quiet sounds as much as
// loud ones) is as strong as on the beat. The beat is where the kick and the snare or chords make
// the music louder: when the energy of both the kick-and-bass band and the snare-and-chord band
// rises clearly more half way between the beats than on them, the beats move there.

#include <vector>

#include "beatmap/aubio_analysis.h"

namespace beatmap {

// `beats` (seconds, ascending, on the curves' clock), or each moved half way to the next one
// (the last by half of its gap before) when the in-between moments are clearly the louder.
std::vector<double> onTheLouderPhase(const std::vector<double>& beats, const BandOnsets& bands);

}  // namespace beatmap
