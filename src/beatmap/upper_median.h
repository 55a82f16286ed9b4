#pragma once
// The middle of a set of values: of an even count the upper of the two middles (a value the set
// holds, never a mean between two), and 0 for none.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace beatmap {

inline double upperMedian(std::vector<double> v) {
  if (v.empty()) return 0.0;
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}

}  // namespace beatmap
