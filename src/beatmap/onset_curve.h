#pragma once
// An onset detection function: one value per analysis step, high where sounds start. Value i
// describes the moment `secondsAt(i)` (the centre of its analysis window).

#include <cstddef>
#include <vector>

namespace beatmap {

struct OnsetCurve {
  std::vector<double> values;
  double stepSeconds = 0.0;   // between two values
  double firstSeconds = 0.0;  // the moment of values[0]

  double secondsAt(double index) const { return firstSeconds + index * stepSeconds; }
  // The (fractional) index of moment `seconds`.
  double indexAt(double seconds) const { return (seconds - firstSeconds) / stepSeconds; }
  std::size_t size() const { return values.size(); }
};

}  // namespace beatmap
