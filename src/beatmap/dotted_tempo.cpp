#include "beatmap/dotted_tempo.h"
#include "beatmap/upper_median.h"

#include <algorithm>
#include <cmath>

namespace beatmap {
namespace {

// Stretches of this many seconds, every half of one.
constexpr double kStretchSeconds = 8.0;
// The comb reads the autocorrelation at this many multiples of a period, each at its best within
// this share of the lag (the tracker's path is quantised, and a beat drifts a little).
constexpr int kCombTeeth = 4;
constexpr double kLagSlack = 0.02;

}  // namespace

double dottedBeatRatio(const OnsetCurve& onsets, const TempoPath& period) {
  const auto stretch = static_cast<std::size_t>(std::lround(kStretchSeconds / onsets.stepSeconds));
  std::vector<double> ratios;
  std::vector<double> centred(stretch);
  for (std::size_t lo = 0; lo + stretch <= onsets.size(); lo += stretch / 2) {
    double mean = 0.0;
    for (std::size_t i = 0; i < stretch; ++i) mean += onsets.values[lo + i];
    mean /= static_cast<double>(stretch);
    for (std::size_t i = 0; i < stretch; ++i) centred[i] = onsets.values[lo + i] - mean;
    const auto correlation = [&](std::size_t lag) {
      double sum = 0.0;
      for (std::size_t i = lag; i < stretch; ++i) sum += centred[i] * centred[i - lag];
      return sum / static_cast<double>(stretch - lag);
    };
    // The mean over the teeth that fit in half a stretch (a slow tempo's last may not).
    const auto comb = [&](double steps) {
      double sum = 0.0;
      int teeth = 0;
      for (int k = 1; k <= kCombTeeth; ++k) {
        const double lag = k * steps;
        double best = -1e300;
        for (auto l = static_cast<std::size_t>(std::floor(lag * (1 - kLagSlack)));
             l <= static_cast<std::size_t>(std::ceil(lag * (1 + kLagSlack))) && l < stretch / 2;
             ++l)
          best = std::max(best, correlation(l));
        if (best > -1e300) {
          sum += best;
          ++teeth;
        }
      }
      return teeth > 0 ? sum / teeth : 0.0;
    };
    const double steps =
        period(onsets.secondsAt(static_cast<double>(lo + stretch / 2))) / onsets.stepSeconds;
    const double atPeriod = comb(steps);
    if (correlation(0) <= 0.0 || atPeriod <= 0.0 || steps < 2.0) continue;
    ratios.push_back(comb(steps * 2.0 / 3.0) / atPeriod);
  }
  return upperMedian(ratios);
}

}  // namespace beatmap
