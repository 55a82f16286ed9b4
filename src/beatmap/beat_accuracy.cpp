#include "beatmap/beat_accuracy.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace beatmap {
namespace {

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  const std::size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
  const double upper = v[mid];
  if (v.size() % 2 == 1) return upper;
  return 0.5 * (upper + *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid)));
}

}  // namespace

BeatAccuracy measureBeats(const std::vector<double>& found, const std::vector<double>& truth,
                          double tolerance) {
  BeatAccuracy a;
  a.found = found.size();
  a.truth = truth.size();
  // Every pair within the tolerance, closest first; each beat takes part in one match at most.
  std::vector<std::tuple<double, std::size_t, std::size_t>> pairs;
  for (std::size_t i = 0; i < found.size(); ++i) {
    auto lo = std::lower_bound(truth.begin(), truth.end(), found[i] - tolerance);
    for (auto it = lo; it != truth.end() && *it <= found[i] + tolerance; ++it)
      pairs.emplace_back(std::fabs(found[i] - *it), i,
                         static_cast<std::size_t>(it - truth.begin()));
  }
  std::sort(pairs.begin(), pairs.end());
  std::vector<bool> foundUsed(found.size()), truthUsed(truth.size());
  std::vector<double> absOffsets, offsets;
  for (const auto& [distance, i, j] : pairs) {
    if (foundUsed[i] || truthUsed[j]) continue;
    foundUsed[i] = truthUsed[j] = true;
    absOffsets.push_back(distance);
    offsets.push_back(found[i] - truth[j]);
  }
  a.matched = absOffsets.size();
  if (a.found > 0) a.precision = static_cast<double>(a.matched) / a.found;
  if (a.truth > 0) a.recall = static_cast<double>(a.matched) / a.truth;
  if (a.precision + a.recall > 0)
    a.fMeasure = 2 * a.precision * a.recall / (a.precision + a.recall);
  a.medianAbsOffset = median(absOffsets);
  a.medianOffset = median(offsets);
  return a;
}

}  // namespace beatmap
