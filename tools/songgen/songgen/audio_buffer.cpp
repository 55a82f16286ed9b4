/*
 * Turns a pan position into left and right gains whose squares add up to one.
 */
#include "songgen/audio_buffer.h"

#include <algorithm>
#include <cmath>

namespace songgen {

PanGains panGains(float pan) {
  // Pan -1 to 1 becomes an angle from 0 to 90 degrees; the centre, 45 degrees, gives 0.707 on both
  // sides.
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * 0.25 * 3.141592653589793;
  return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

}  // namespace songgen
