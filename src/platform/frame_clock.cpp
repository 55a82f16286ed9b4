/*
 * Each call to frame() returns the time since lastFrameAt_ and moves that mark to now, so
 * successive frames neither overlap nor leave gaps.
 */
#include "platform/frame_clock.h"

#include <chrono>

namespace platform {

double FrameClock::steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

FrameClock::FrameClock() : FrameClock(steadySeconds) {}

FrameClock::FrameClock(Clock clock) : clock_(std::move(clock)), lastFrameAt_(clock_()) {}

double FrameClock::frame() {
  if (paused_) return 0.0;
  const double now = clock_();
  const double seconds = now - lastFrameAt_;
  lastFrameAt_ = now;
  return seconds > 0.0 ? seconds : 0.0;
}

void FrameClock::pause() {
  paused_ = true;
}

void FrameClock::resume() {
  // Resuming while running must not move the mark, or that frame's time would be lost.
  if (!paused_) return;
  paused_ = false;
  lastFrameAt_ = clock_();
}

}  // namespace platform
