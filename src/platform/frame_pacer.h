#pragma once
// Keeps a window from drawing faster than about 60 frames a second where the driver cannot wait
// for the display (no vsync, or an offscreen driver whose swaps return at once): it sleeps out
// the rest of each frame's share of time. With vsync the swap itself paces the frames.

#include <functional>

#include "engine/step_plan.h"

namespace platform {

class FramePacer {
 public:
  // One step a frame: about 60 frames a second, as a phone's display shows them.
  static constexpr double kFrameSeconds = engine::kStepSeconds;

  using Clock = std::function<double()>;
  using Sleep = std::function<void(double seconds)>;

  // Steady clock and a thread sleep by default.
  FramePacer();
  FramePacer(Clock clock, Sleep sleep);

  // Call once a frame, after the swap; sleeps only when `enabled`.
  void endFrame(bool enabled);
  // The frame's share of time: kFrameSeconds unless a cap asks for another rate.
  void setFrameSeconds(double seconds) { frameSeconds_ = seconds; }

 private:
  Clock clock_;
  Sleep sleep_;
  double nextFrameAt_ = 0.0;
  double frameSeconds_ = kFrameSeconds;
};

}  // namespace platform
