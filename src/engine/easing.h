#pragma once
// Easing curves for tweens: each maps the linear progress t in 0..1 to the eased progress, with
// ease(0) = 0 and ease(1) = 1. A tween that names no curve uses kDefaultEase (out-quad), which is
// what the game's tweens without an explicit curve are tuned to.

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  OutBack,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress for linear progress `t`; t is clamped to 0..1.
float applyEase(Ease ease, float t);

}  // namespace engine
