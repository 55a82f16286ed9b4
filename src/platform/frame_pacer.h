#pragma once
// Keeps a window from drawing faster than about 60 frames a second where the driver cannot wait
// for the display (no vsync, or an offscreen driver whose swaps return at once): it sleeps out
// the rest of each frame's share of time. With vsync the swap itself paces the frames.

#include <functional>

namespace platform {

class FramePacer {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  using Clock = std::function<double()>;
  using Sleep = std::function<void(double seconds)>;

  // Steady clock and a thread sleep by default.
  FramePacer();
  FramePacer(Clock clock, Sleep sleep);

  // Call once a frame, after the swap; sleeps only when `enabled`.
  void endFrame(bool enabled);

 private:
  Clock clock_;
  Sleep sleep_;
  double next_ = 0.0;
};

}  // namespace platform
