#include "beatmap/tracker_agreement.h"
#include "beatmap/upper_median.h"

#include <algorithm>
#include <cmath>

namespace beatmap {
namespace {

// A chain beat agrees with the tracker when one of its beats is this close, in beat periods.
constexpr double kAgreement = 0.15;
// The tracker is steady over a stretch when its gaps there, and to the agreeing beats on either
// side, stay within this share of their median.
constexpr double kSteadyGaps = 0.10;
// The chain keeps its own beats in a stretch only when the onsets under them are this much
// stronger, on average, than under the tracker's (a tempo ramp the tracker half a beat off gives
// 1.2; where the two are as strong, the tracker's beats stay).
constexpr double kStrongEvidence = 1.1;
// The tracker's beats on either side of a stretch that its steadiness is judged with.
constexpr std::ptrdiff_t kSurroundingBeats = 2;
// Where the onset of a beat is looked for, seconds.
constexpr double kReach = 0.020;
// The tracker's tempo must be the chain's times a power of two to within this (in octaves).
constexpr double kOctaveSlack = 0.1;

double medianGap(const std::vector<double>& beats) {
  std::vector<double> gaps;
  for (std::size_t i = 1; i < beats.size(); ++i) gaps.push_back(beats[i] - beats[i - 1]);
  return upperMedian(gaps);
}

double nearestDistance(const std::vector<double>& sorted, double t) {
  const auto it = std::lower_bound(sorted.begin(), sorted.end(), t);
  double best = 1e9;
  if (it != sorted.end()) best = *it - t;
  if (it != sorted.begin()) best = std::min(best, t - *(it - 1));
  return best;
}

// The beat of `sorted` nearest to `t`.
double nearest(const std::vector<double>& sorted, double t) {
  const auto it = std::lower_bound(sorted.begin(), sorted.end(), t);
  if (it == sorted.end()) return sorted.back();
  if (it == sorted.begin() || *it - t < t - *(it - 1)) return *it;
  return *(it - 1);
}

double peakNear(const OnsetCurve& c, double seconds) {
  const auto lo = static_cast<long>(std::floor(c.indexAt(seconds - kReach)));
  const auto hi = static_cast<long>(std::ceil(c.indexAt(seconds + kReach)));
  double m = 0.0;
  for (long i = std::max(0L, lo); i <= hi && i < static_cast<long>(c.size()); ++i)
    m = std::max(m, c.values[static_cast<std::size_t>(i)]);
  return m;
}

double meanSupport(const std::vector<double>& beats, const OnsetCurve& onsets) {
  if (beats.empty()) return 0.0;
  double sum = 0.0;
  for (double t : beats) sum += peakNear(onsets, t);
  return sum / static_cast<double>(beats.size());
}

// The tracker's beats at the chain's tempo: each gap split, or every other beat (the phase that
// meets the chain more often) kept; empty when the tempi are not a power of two apart.
std::vector<double> atChainOctave(const std::vector<double>& chain,
                                  const std::vector<double>& tracker) {
  const double octaves = std::log2(medianGap(tracker) / medianGap(chain));
  const double whole = std::round(octaves);
  if (std::fabs(octaves - whole) > kOctaveSlack) return {};
  std::vector<double> out = tracker;
  for (double k = whole; k > 0; --k) {  // the tracker is slower: split its gaps
    std::vector<double> split;
    for (std::size_t i = 0; i < out.size(); ++i) {
      split.push_back(out[i]);
      if (i + 1 < out.size()) split.push_back(0.5 * (out[i] + out[i + 1]));
    }
    out = split;
  }
  for (double k = whole; k < 0; ++k) {  // the tracker is faster: keep one phase
    const double tolerance = kAgreement * 2 * medianGap(out);
    std::vector<double> phase[2];
    std::size_t meets[2] = {0, 0};
    for (std::size_t i = 0; i < out.size(); ++i) {
      phase[i % 2].push_back(out[i]);
      if (nearestDistance(chain, out[i]) < tolerance) ++meets[i % 2];
    }
    out = meets[1] > meets[0] ? phase[1] : phase[0];
  }
  return out;
}

// Whether every gap of `beats` is `gap` to within kSteadyGaps (none to judge: no).
bool keepsGap(const std::vector<double>& beats, double gap) {
  if (beats.size() < 2) return false;
  for (std::size_t i = 1; i < beats.size(); ++i)
    if (std::fabs(beats[i] - beats[i - 1] - gap) > kSteadyGaps * gap) return false;
  return true;
}

}  // namespace

std::vector<double> keepSteadyTracker(const std::vector<double>& chain,
                                      const std::vector<double>& tracker,
                                      const OnsetCurve& onsets) {
  if (chain.size() < 8 || tracker.size() < 8) return chain;
  const std::vector<double> other = atChainOctave(chain, tracker);
  if (other.size() < 8) return chain;
  const double period = medianGap(chain);
  std::vector<bool> agrees(chain.size());
  for (std::size_t i = 0; i < chain.size(); ++i)
    agrees[i] = nearestDistance(other, chain[i]) < kAgreement * period;

  std::vector<double> out;
  for (std::size_t i = 0; i < chain.size();) {
    if (agrees[i]) {
      out.push_back(chain[i++]);
      continue;
    }
    // A stretch of disagreement, between the agreeing beats around it (or the chain's ends).
    std::size_t end = i;
    while (end < chain.size() && !agrees[end]) ++end;
    const double from = i > 0 ? chain[i - 1] : chain.front() - 0.5 * period;
    const double to = end < chain.size() ? chain[end] : chain.back() + 0.5 * period;
    const std::vector<double> ours(chain.begin() + static_cast<std::ptrdiff_t>(i),
                                   chain.begin() + static_cast<std::ptrdiff_t>(end));
    std::vector<double> theirs;
    for (double t : other)
      if (t > from + kAgreement * period && t < to - kAgreement * period) theirs.push_back(t);
    // The tracker's beats through the stretch, and two of its own on either side: a steady
    // tracker keeps one gap through it and on at least one side of it (the other side may be
    // where the tempo changes); one that lost a beat does not. Its steadiness is judged on its
    // own beats, the ones that agree with the chain's at either end included: the chain's beat
    // there may already be a little off as it starts to drift.
    const double fromOwn = i > 0 ? nearest(other, from) : from;
    const double toOwn = end < chain.size() ? nearest(other, to) : to;
    std::vector<double> through, left, right;
    if (i > 0) through.push_back(fromOwn);
    through.insert(through.end(), theirs.begin(), theirs.end());
    if (end < chain.size()) through.push_back(toOwn);
    const auto before = std::lower_bound(other.begin(), other.end(), fromOwn);
    for (auto it = before; it != other.begin() && before - it < kSurroundingBeats;)
      left.insert(left.begin(), *--it);
    if (i > 0) left.push_back(fromOwn);
    if (end < chain.size()) right.push_back(toOwn);
    for (auto it = std::upper_bound(other.begin(), other.end(), toOwn);
         it != other.end() && right.size() <= static_cast<std::size_t>(kSurroundingBeats); ++it)
      right.push_back(*it);
    const double gap = through.size() >= 2 ? medianGap(through) : 0.0;
    const bool trackerSteady =
        gap > 0 && keepsGap(through, gap) && (keepsGap(left, gap) || keepsGap(right, gap));
    // The beats at either end of the stretch belong to both.
    std::vector<double> oursWithAnchors = ours, theirsWithAnchors = theirs;
    for (double anchor : {from, to})
      if ((anchor == from && i > 0) || (anchor == to && end < chain.size())) {
        oursWithAnchors.push_back(anchor);
        theirsWithAnchors.push_back(anchor);
      }
    const bool trackerHolds =
        trackerSteady && meanSupport(oursWithAnchors, onsets) <
                             kStrongEvidence * meanSupport(theirsWithAnchors, onsets);
    const std::vector<double>& kept = trackerHolds ? theirs : ours;
    out.insert(out.end(), kept.begin(), kept.end());
    i = end;
  }
  return out;
}

}  // namespace beatmap
