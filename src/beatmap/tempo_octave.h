#pragma once
// Octave errors: a tracker that locks to twice or half the tempo a listener taps. The tempo is
// moved by factors of two into 60-180 BPM, and inside that towards what the onsets say: an
// in-between pulse whose kicks, bass notes, snares and chords are about as strong as the beats'
// is a beat too, and a tempo under 80 BPM stays only when its in-between pulse is clearly weak.
// A tempo hint from the user decides instead.

#include <optional>
#include <vector>

#include "beatmap/onset_curve.h"

namespace beatmap {

inline constexpr double kSlowestPreferredBpm = 80.0;
inline constexpr double kFastestPreferredBpm = 180.0;

struct OctaveChoice {
  double factor = 1.0;  // the tempo to use is the tracked one times this: 0.5, 1 or 2 (or 4 ...)
};

// For `beats` (seconds, ascending, a chain at the tracker's tempo) and the onsets of the bands
// that carry the beat.
OctaveChoice chooseOctave(const std::vector<double>& beats, const OnsetCurve& low,
                          const OnsetCurve& middle, std::optional<double> bpmHint);

// For every stretch of 16 beats, which of each two beats has the stronger onsets (0 or 1): the
// beats that stay when the tempo is halved.
std::vector<int> strongerPhases(const std::vector<double>& beats, const OnsetCurve& onsets);

// The median, over stretches of 16 beats, of the weaker of the even and odd beats' onsets
// against the stronger's: near 1 when all beats are alike, low when every other one is weak.
double alternationRatio(const std::vector<double>& beats, const OnsetCurve& onsets);

// The tempo of a beat list: 60 over its median gap; 0 with fewer than two beats.
double medianBpm(const std::vector<double>& beats);

}  // namespace beatmap
