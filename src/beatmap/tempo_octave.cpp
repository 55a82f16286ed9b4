#include "beatmap/tempo_octave.h"

#include <algorithm>
#include <cmath>

namespace beatmap {
namespace {

// The in-between pulse counts as beats when its onsets (kick, bass, snare and chords) are at
// least this share of the beats'.
constexpr double kInBetweenIsABeat = 0.72;
// Under the preferred range a tempo is kept only when its in-between pulse is clearly weaker.
constexpr double kSlowTempoKept = 0.5;
// Slower than this is always an octave error.
constexpr double kSlowestTolerableBpm = 60.0;
// The onset of a beat is looked for this close to it, seconds.
constexpr double kReach = 0.02;
// Beats are compared in stretches of this many, so a chain that slipped by a beat somewhere
// still compares like with like.
constexpr std::size_t kStretch = 16;

double neededRatio(double slowBpm) {
  return slowBpm < kSlowestPreferredBpm ? kSlowTempoKept : kInBetweenIsABeat;
}

double peakNear(const OnsetCurve& c, double seconds) {
  const auto lo = static_cast<long>(std::floor(c.indexAt(seconds - kReach)));
  const auto hi = static_cast<long>(std::ceil(c.indexAt(seconds + kReach)));
  double m = 0.0;
  for (long i = std::max(0L, lo); i <= hi && i < static_cast<long>(c.size()); ++i)
    m = std::max(m, c.values[static_cast<std::size_t>(i)]);
  return m;
}

double median(std::vector<double> v) {
  if (v.empty()) return 1.0;
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}

// The onsets half way between the beats against the beats' own.
double inBetweenRatio(const std::vector<double>& beats, const OnsetCurve& c) {
  double on = 0.0, mid = 0.0;
  for (std::size_t i = 0; i + 1 < beats.size(); ++i) {
    on += peakNear(c, beats[i]);
    mid += peakNear(c, 0.5 * (beats[i] + beats[i + 1]));
  }
  return on > 0 ? mid / on : 0.0;
}

}  // namespace

double medianBpm(const std::vector<double>& beats) {
  if (beats.size() < 2) return 0.0;
  std::vector<double> gaps;
  for (std::size_t i = 1; i < beats.size(); ++i) gaps.push_back(beats[i] - beats[i - 1]);
  const double gap = median(gaps);
  return gap > 0 ? 60.0 / gap : 0.0;
}

std::vector<int> strongerPhases(const std::vector<double>& beats, const OnsetCurve& c) {
  std::vector<int> phases;
  for (std::size_t start = 0; start < beats.size(); start += kStretch) {
    double even = 0.0, odd = 0.0;
    for (std::size_t i = start; i < std::min(beats.size(), start + kStretch); ++i)
      ((i - start) % 2 == 0 ? even : odd) += peakNear(c, beats[i]);
    phases.push_back(odd > even ? 1 : 0);
  }
  return phases;
}

double alternationRatio(const std::vector<double>& beats, const OnsetCurve& c) {
  std::vector<double> ratios;
  for (std::size_t start = 0; start + kStretch <= beats.size(); start += kStretch) {
    double even = 0.0, odd = 0.0;
    for (std::size_t i = start; i < start + kStretch; ++i)
      ((i - start) % 2 == 0 ? even : odd) += peakNear(c, beats[i]);
    const double stronger = std::max(even, odd);
    if (stronger > 0) ratios.push_back(std::min(even, odd) / stronger);
  }
  return median(ratios);
}

OctaveChoice chooseOctave(const std::vector<double>& beats, const OnsetCurve& low,
                          const OnsetCurve& middle, std::optional<double> bpmHint) {
  OctaveChoice choice;
  const double tracked = medianBpm(beats);
  if (tracked <= 0) return choice;
  if (bpmHint) {
    // The factor of two that comes nearest the hint.
    for (double f : {0.25, 0.5, 2.0, 4.0})
      if (std::fabs(std::log(tracked * f / *bpmHint)) <
          std::fabs(std::log(tracked * choice.factor / *bpmHint)))
        choice.factor = f;
    return choice;
  }
  double bpm = tracked;
  while (bpm > kFastestPreferredBpm) {
    bpm /= 2;
    choice.factor /= 2;
  }
  while (bpm < kSlowestTolerableBpm) {
    bpm *= 2;
    choice.factor *= 2;
  }
  if (choice.factor != 1.0) return choice;
  // Half the tempo when every other beat is clearly weaker: those are the in-between pulse.
  const double alternation = alternationRatio(beats, low);
  if (bpm / 2 >= kSlowestTolerableBpm && alternation < neededRatio(bpm / 2)) {
    choice.factor = 0.5;
    return choice;
  }
  // Double it when the pulse half way between the beats is about as strong as the beats.
  const double inBetween = inBetweenRatio(beats, middle);
  if (bpm * 2 <= kFastestPreferredBpm && inBetween >= neededRatio(bpm)) choice.factor = 2.0;
  return choice;
}

}  // namespace beatmap
