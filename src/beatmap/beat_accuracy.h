#pragma once
// How well found beats match the true ones: each found beat may claim one true beat within the
// tolerance (nearest first), which gives precision, recall, their F-measure, and the offsets of
// the matched pairs.

#include <cstddef>
#include <vector>

namespace beatmap {

struct BeatAccuracy {
  std::size_t found = 0, truth = 0, matched = 0;
  double precision = 0.0, recall = 0.0, fMeasure = 0.0;
  double medianAbsOffset = 0.0;  // seconds, over the matched pairs
  double medianOffset = 0.0;     // signed: found minus true; above 0 is late
};

// Both lists in seconds, ascending. The usual tolerance is 70 ms.
BeatAccuracy measureBeats(const std::vector<double>& found, const std::vector<double>& truth,
                          double tolerance = 0.070);

}  // namespace beatmap
