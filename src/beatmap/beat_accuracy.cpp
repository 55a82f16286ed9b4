#include "beatmap/beat_accuracy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// The best matching of a prefix: more pairs first, then the smaller summed distance.
struct Best {
  std::size_t pairs = 0;
  double distance = 0.0;
  bool operator<(const Best& o) const {
    return pairs != o.pairs ? pairs < o.pairs : distance > o.distance;
  }
};

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> matchBeats(const std::vector<double>& found,
                                                            const std::vector<double>& truth,
                                                            double tolerance) {
  // On a line some best matching never crosses (two crossed pairs, uncrossed, are both still
  // within the tolerance and no further apart), so it is the best path through the two lists in
  // order: skip a found beat, skip a true one, or pair them.
  const std::size_t n = found.size(), m = truth.size();
  enum Step : std::uint8_t { kSkipFound, kSkipTruth, kPair };
  std::vector<Step> step(n * m);
  std::vector<Best> previous(m + 1), current(m + 1);
  for (std::size_t i = 1; i <= n; ++i) {
    current[0] = previous[0];
    for (std::size_t j = 1; j <= m; ++j) {
      Best best = previous[j];
      Step how = kSkipFound;
      if (best < current[j - 1]) {
        best = current[j - 1];
        how = kSkipTruth;
      }
      const double d = std::fabs(found[i - 1] - truth[j - 1]);
      if (d <= tolerance) {
        const Best paired{previous[j - 1].pairs + 1, previous[j - 1].distance + d};
        if (best < paired) {
          best = paired;
          how = kPair;
        }
      }
      current[j] = best;
      step[(i - 1) * m + (j - 1)] = how;
    }
    std::swap(previous, current);
  }
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  for (std::size_t i = n, j = m; i > 0 && j > 0;) {
    switch (step[(i - 1) * m + (j - 1)]) {
      case kSkipFound:
        --i;
        break;
      case kSkipTruth:
        --j;
        break;
      case kPair:
        pairs.emplace_back(--i, --j);
        break;
    }
  }
  std::reverse(pairs.begin(), pairs.end());
  return pairs;
}

BeatAccuracy measureBeats(const std::vector<double>& found, const std::vector<double>& truth,
                          double tolerance) {
  BeatAccuracy a;
  a.found = found.size();
  a.truth = truth.size();
  std::vector<double> absOffsets, offsets;
  for (const auto& [i, j] : matchBeats(found, truth, tolerance)) {
    absOffsets.push_back(std::fabs(found[i] - truth[j]));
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
