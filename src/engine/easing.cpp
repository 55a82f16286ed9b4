/*
 * Maps linear progress to eased progress with one closed formula per curve and keeps no state.
 * Progress is clamped first, so a caller that runs past the end still lands on the end value.
 */
#include "engine/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

float applyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
  constexpr float kPi = std::numbers::pi_v<float>;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      // The second half is the first turned about the midpoint: t = 0.25 gives 0.125, t = 0.75
      // gives 0.875, and the halves meet at 0.5.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::OutBack: {
      // Overshoots by about 10 % before settling; 1.70158 is the customary overshoot constant.
      constexpr float s = 1.70158f;
      float u = t - 1.0f;
      return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
  }
  return t;
}

}  // namespace engine
