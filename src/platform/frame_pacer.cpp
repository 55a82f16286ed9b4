#include "platform/frame_pacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/frame_clock.h"

namespace platform {

FramePacer::FramePacer()
    : FramePacer(FrameClock::steadySeconds, [](double seconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
      }) {}

FramePacer::FramePacer(Clock clock, Sleep sleep)
    : clock_(std::move(clock)), sleep_(std::move(sleep)), nextFrameAt_(clock_()) {}

void FramePacer::endFrame(bool enabled) {
  const double now = clock_();
  if (!enabled) {
    nextFrameAt_ = now;
    return;
  }
  // A frame that ran late starts the next share from now rather than rushing to catch up.
  nextFrameAt_ = std::max(nextFrameAt_ + frameSeconds_, now);
  if (nextFrameAt_ > now) sleep_(nextFrameAt_ - now);
}

}  // namespace platform
