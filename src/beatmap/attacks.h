#pragma once
// Whether a new sound starts on a beat. The onset curves measure change in the spectrum, and a
// chord ringing out after the final hit (its reverb, its echoes) changes all the time, so the grid
// finds "onsets" there as strong as a soft bar's. Only a new sound makes a band louder: a beat has
// an attack when the energy of some band rises across it.

#include <vector>

#include "beatmap/aubio_analysis.h"

namespace beatmap {

// For each of `beats` (seconds), whether some band is clearly louder just after it than just
// before, in a band that is not near silence there.
std::vector<bool> attacksAt(const std::vector<double>& beats, const BandOnsets& bands);

// How much louder `band` (one of the energy curves) is just after `seconds` than just before:
// its mean over the 40 ms after less its mean over the 40 ms before, never below 0.
double energyRise(const OnsetCurve& band, double seconds);

// Whether the beats from `lastAttack` (a beat a sound starts on) to the end only ring out: each
// is no louder than the one before it, to within what a ring's own ripple and echoes give
// (3 dB), and the last is clearly the quieter (6 dB). Music that goes on without sharp attacks
// (pads, a legato line) keeps its level.
bool ringsOut(const std::vector<double>& beats, std::size_t lastAttack, const BandOnsets& bands);

}  // namespace beatmap
