#include "beatmap/beat_grid.h"
#include "beatmap/upper_median.h"

#include <algorithm>
#include <cmath>

namespace beatmap {
namespace {

// How hard the chain keeps to the tempo path: the cost of a gap that is e times the period is
// tightness * (log e)^2, against onsets measured in units of their local mean. The first chain
// follows the tracker's coarse path loosely; the second keeps tightly to the path measured on
// the first, so a section whose off-beats are louder cannot pull it half a beat aside.
constexpr double kLooseTightness = 60.0;
constexpr double kTightTightness = 600.0;
// Gaps the chain may take, in periods.
constexpr double kShortestGap = 0.6, kLongestGap = 1.6;
// The measured period at a beat is the median gap of this many beats on either side: a step of
// tempo moves it at the step, a ramp moves it along.
constexpr std::size_t kPeriodSpan = 8;
// The guide and the fine curve are each measured against their mean over this many seconds on
// either side; the chain is scored on this blend of them.
constexpr double kLevelSpan = 1.5;
constexpr double kFineShare = 0.3;
// Where around a chained beat its onset may be found, seconds.
constexpr double kOnsetReach = 0.020;
// A beat whose onset is weaker than this share of the beats around it has none of its own.
constexpr double kOwnOnset = 0.35;
constexpr std::size_t kNeighbourhood = 8;
// The beat period around a gap between beats with onsets is the median of this many gaps between
// neighbours that both have one, on either side.
constexpr std::size_t kPeriodSamples = 8;
// A gap is counted again when the chain's beats in it are this far off the period around it and
// it holds a whole number of those periods to within this share of one.
constexpr double kCountedOff = 0.15, kWholeNumber = 0.15;

double medianOf(const std::vector<double>& v, std::size_t lo, std::size_t hi) {
  return upperMedian(
      {v.begin() + static_cast<std::ptrdiff_t>(lo), v.begin() + static_cast<std::ptrdiff_t>(hi)});
}

// Each value against the mean of the values within `span` on either side. Silence (a mean under
// a thousandth of the song's) stays near zero.
std::vector<double> locallyNormalised(const std::vector<double>& values, std::size_t span) {
  const std::size_t n = values.size();
  std::vector<double> sum(n + 1, 0.0);
  for (std::size_t i = 0; i < n; ++i) sum[i + 1] = sum[i] + values[i];
  const double floor = 1e-3 * (n > 0 ? sum[n] / static_cast<double>(n) : 0.0);
  std::vector<double> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t lo = i > span ? i - span : 0, hi = std::min(n, i + span + 1);
    const double local = (sum[hi] - sum[lo]) / static_cast<double>(hi - lo);
    out[i] = local > floor ? values[i] / local : 0.0;
  }
  return out;
}

// The chain of curve indices with the best onsets for the least departure from the path. The
// gap after a beat is measured against the period at that beat.
std::vector<std::size_t> chain(const std::vector<double>& onset, const OnsetCurve& curve,
                               const TempoPath& period, double tightness) {
  const std::size_t n = onset.size();
  std::vector<double> steps(n);  // the period at each value, in values
  double longest = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    steps[i] = std::max(1.0, period(curve.secondsAt(static_cast<double>(i))) / curve.stepSeconds);
    longest = std::max(longest, steps[i]);
  }
  const auto reach = static_cast<std::size_t>(std::ceil(kLongestGap * longest));
  std::vector<double> score(n, 0.0);
  std::vector<std::ptrdiff_t> from(n, -1);
  for (std::size_t i = 0; i < n; ++i) {
    double best = 0.0;  // starting the chain here
    for (std::size_t j = i > reach ? i - reach : 0; j < i; ++j) {
      const double gap = static_cast<double>(i - j) / steps[j];
      if (gap < kShortestGap || gap > kLongestGap) continue;
      const double e = std::log(gap);
      const double s = score[j] - tightness * e * e;
      if (s > best) {
        best = s;
        from[i] = static_cast<std::ptrdiff_t>(j);
      }
    }
    score[i] = onset[i] + best;
  }
  // The chain ends at the best score of the last period.
  const auto last = static_cast<std::size_t>(steps[n - 1]);
  std::size_t end = n - 1;
  for (std::size_t i = n - 1; i > 0 && i + last >= n - 1; --i)
    if (score[i] > score[end]) end = i;
  std::vector<std::size_t> beats;
  for (auto i = static_cast<std::ptrdiff_t>(end); i >= 0; i = from[static_cast<std::size_t>(i)])
    beats.push_back(static_cast<std::size_t>(i));
  std::reverse(beats.begin(), beats.end());
  return beats;
}

// The tempo path of a chain: at each beat the median of the gaps around it, a gap twice or half
// the song's median counted as an octave slip; between beats the path goes straight.
TempoPath measuredPath(const std::vector<std::size_t>& beats, const OnsetCurve& curve) {
  std::vector<double> gaps;
  for (std::size_t k = 1; k < beats.size(); ++k)
    gaps.push_back(static_cast<double>(beats[k] - beats[k - 1]) * curve.stepSeconds);
  const double typical = upperMedian(gaps);
  for (double& g : gaps) {
    while (g > 1.5 * typical) g /= 2;
    while (g < 0.67 * typical) g *= 2;
  }
  std::vector<double> at, period;
  for (std::size_t k = 0; k < beats.size(); ++k) {
    const std::size_t lo = k > kPeriodSpan ? k - kPeriodSpan : 0;
    const std::size_t hi = std::min(gaps.size(), k + kPeriodSpan);
    at.push_back(curve.secondsAt(static_cast<double>(beats[k])));
    period.push_back(lo < hi ? medianOf(gaps, lo, hi) : typical);
  }
  return [at = std::move(at), period = std::move(period)](double seconds) {
    const auto it = std::lower_bound(at.begin(), at.end(), seconds);
    if (it == at.begin()) return period.front();
    if (it == at.end()) return period.back();
    const auto k = static_cast<std::size_t>(it - at.begin());
    const double u = (seconds - at[k - 1]) / (at[k] - at[k - 1]);
    return period[k - 1] + u * (period[k] - period[k - 1]);
  };
}

// The onset's peak near index `at`, to a fraction of a step: (index, height).
std::pair<double, double> peakNear(const std::vector<double>& onset, std::size_t at,
                                   std::size_t reach) {
  const std::size_t lo = at > reach ? at - reach : 0;
  const std::size_t hi = std::min(onset.size() - 1, at + reach);
  std::size_t best = std::min(at, onset.size() - 1);
  for (std::size_t i = lo; i <= hi; ++i)
    if (onset[i] > onset[best]) best = i;
  double offset = 0.0;
  if (best > 0 && best + 1 < onset.size()) {
    const double a = onset[best - 1], b = onset[best], c = onset[best + 1];
    const double d = a - 2 * b + c;
    if (d < 0) offset = std::clamp(0.5 * (a - c) / d, -0.5, 0.5);
  }
  return {static_cast<double>(best) + offset, onset[best]};
}

}  // namespace

std::vector<double> chainBeats(const OnsetCurve& fine, const OnsetCurve& guide,
                               const TempoPath& period) {
  if (fine.size() < 3 || guide.size() != fine.size()) return {};
  const auto span = static_cast<std::size_t>(std::lround(kLevelSpan / fine.stepSeconds));
  std::vector<double> score = locallyNormalised(guide.values, span);
  const std::vector<double> own = locallyNormalised(fine.values, span);
  for (std::size_t i = 0; i < score.size(); ++i)
    score[i] = (1 - kFineShare) * score[i] + kFineShare * own[i];

  const std::vector<std::size_t> loose = chain(score, fine, period, kLooseTightness);
  const std::vector<std::size_t> tight =
      chain(score, fine, measuredPath(loose, fine), kTightTightness);
  std::vector<double> beats;
  beats.reserve(tight.size());
  for (std::size_t i : tight) beats.push_back(fine.secondsAt(static_cast<double>(i)));
  return beats;
}

std::vector<GridBeat> placeOnOnsets(const OnsetCurve& fine, const std::vector<double>& beats) {
  std::vector<GridBeat> grid(beats.size());
  if (fine.size() < 3 || beats.empty()) return grid;
  const auto reach = static_cast<std::size_t>(std::lround(kOnsetReach / fine.stepSeconds));
  std::vector<double> at(beats.size()), height(beats.size());
  for (std::size_t k = 0; k < beats.size(); ++k) {
    const double index =
        std::clamp(std::round(fine.indexAt(beats[k])), 0.0, static_cast<double>(fine.size() - 1));
    const auto [peak, h] = peakNear(fine.values, static_cast<std::size_t>(index), reach);
    at[k] = peak;
    height[k] = h;
  }
  const double songTypical = upperMedian(height);
  for (std::size_t k = 0; k < beats.size(); ++k) {
    const std::size_t lo = k > kNeighbourhood ? k - kNeighbourhood : 0;
    const std::size_t hi = std::min(beats.size(), k + kNeighbourhood + 1);
    const double typical = medianOf(height, lo, hi);
    grid[k].strength = typical > 0 ? height[k] / typical : 0.0;
    grid[k].level = songTypical > 0 ? height[k] / songTypical : 0.0;
    grid[k].height = height[k];
    grid[k].onOnset = height[k] > 0 && grid[k].strength >= kOwnOnset;
    grid[k].seconds = grid[k].onOnset ? fine.secondsAt(at[k]) : beats[k];
  }
  // A beat without an onset of its own goes between the nearest beats that have one, at its
  // share of the beats between them.
  std::size_t last = grid.size();  // none yet
  for (std::size_t k = 0; k < grid.size(); ++k) {
    if (!grid[k].onOnset) continue;
    if (last < grid.size()) {
      const double a = grid[last].seconds, b = grid[k].seconds;
      const auto span = static_cast<double>(k - last);
      for (std::size_t m = last + 1; m < k; ++m)
        grid[m].seconds = a + (b - a) * static_cast<double>(m - last) / span;
    }
    last = k;
  }
  return grid;
}

std::vector<GridBeat> recountSparseGaps(const std::vector<GridBeat>& grid,
                                        const std::vector<bool>& attacks) {
  // The beats placed on onsets of their own where a sound starts.
  std::vector<std::size_t> anchors;
  for (std::size_t k = 0; k < grid.size(); ++k)
    if (grid[k].onOnset && k < attacks.size() && attacks[k]) anchors.push_back(k);
  // The gaps between neighbours that are both anchors: the period the music itself shows.
  std::vector<std::size_t> pairAt;  // index in `anchors` of the first of each such pair
  for (std::size_t a = 0; a + 1 < anchors.size(); ++a)
    if (anchors[a + 1] == anchors[a] + 1) pairAt.push_back(a);
  const auto gapAfter = [&](std::size_t a) {
    return grid[anchors[a + 1]].seconds - grid[anchors[a]].seconds;
  };
  const auto periodAround = [&](std::size_t a) {  // around the gap after anchors[a]
    const auto split = std::lower_bound(pairAt.begin(), pairAt.end(), a);
    std::vector<double> gaps;
    for (auto it = split; it != pairAt.begin() && gaps.size() < kPeriodSamples;)
      gaps.push_back(gapAfter(*--it));
    const std::size_t before = gaps.size();
    for (auto it = split; it != pairAt.end() && gaps.size() < before + kPeriodSamples; ++it)
      if (*it > a) gaps.push_back(gapAfter(*it));
    return upperMedian(gaps);
  };
  std::vector<GridBeat> out;
  out.reserve(grid.size());
  std::size_t next = 0;  // the first beat of `grid` not yet in `out`
  for (std::size_t a = 0; a + 1 < anchors.size(); ++a) {
    const std::size_t from = anchors[a], to = anchors[a + 1];
    const auto count = static_cast<double>(to - from);
    const double period = periodAround(a);
    if (count < 2 || period <= 0) continue;
    const double t0 = grid[from].seconds, t1 = grid[to].seconds;
    const double periods = (t1 - t0) / period, whole = std::round(periods);
    const double chainOff = std::fabs((t1 - t0) / count / period - 1.0);
    if (whole < 1 || whole == count || chainOff <= kCountedOff ||
        std::fabs(periods - whole) >= kWholeNumber)
      continue;
    while (next <= from) out.push_back(grid[next++]);
    // The chain's beats in the gap tell nothing; the new ones are as weak as the weaker anchor.
    GridBeat g;
    g.level = std::min(grid[from].level, grid[to].level);
    for (double m = 1; m < whole; ++m) {
      g.seconds = t0 + (t1 - t0) * m / whole;
      out.push_back(g);
    }
    next = to;
  }
  while (next < grid.size()) out.push_back(grid[next++]);
  return out;
}

}  // namespace beatmap
