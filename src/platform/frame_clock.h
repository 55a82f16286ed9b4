#pragma once
// Measures the real length of each window frame on a steady clock, for World::advance. While the
// game is paused (in the background) no time is measured at all, and the first frame after it
// resumes counts from the moment it resumed, so the game carries on where it stopped instead of
// jumping over the pause.

#include <functional>

namespace platform {

class FrameClock {
 public:
  // Seconds on a clock that never runs backwards; the default is std::chrono::steady_clock.
  using Clock = std::function<double()>;

  FrameClock();
  explicit FrameClock(Clock clock);

  // The seconds since the last frame (or since resuming, or since the clock was made); 0 while
  // paused.
  double frame();
  void pause();
  void resume();
  bool paused() const { return paused_; }

  double now() const { return clock_(); }
  static double steadySeconds();

 private:
  Clock clock_;
  double lastFrameAt_ = 0.0;
  bool paused_ = false;
};

}  // namespace platform
