#pragma once
// How well found beats match the true ones, the way beat trackers are usually scored: each true
// beat is matched to at most one found beat within the tolerance, and each found beat to at most
// one true beat, as many pairs as can be made (of those, the closest). That gives precision,
// recall, their F-measure, and the offsets of the matched pairs.

#include <cstddef>
#include <utility>
#include <vector>

namespace beatmap {

struct BeatAccuracy {
  std::size_t found = 0, truth = 0, matched = 0;
  double precision = 0.0, recall = 0.0, fMeasure = 0.0;
  double medianAbsOffset = 0.0;  // seconds, over the matched pairs
  double medianOffset = 0.0;     // signed: found minus true; above 0 is late
};

// The usual tolerance, seconds.
inline constexpr double kBeatTolerance = 0.070;

// The matched pairs (index into `found`, index into `truth`), in time order. Both lists in
// seconds, ascending.
std::vector<std::pair<std::size_t, std::size_t>> matchBeats(const std::vector<double>& found,
                                                            const std::vector<double>& truth,
                                                            double tolerance = kBeatTolerance);

BeatAccuracy measureBeats(const std::vector<double>& found, const std::vector<double>& truth,
                          double tolerance = kBeatTolerance);

}  // namespace beatmap
