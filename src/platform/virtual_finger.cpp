/*
 * Plays a held direction as a touch, one phase per step, with the state kept between calls. A
 * pending cancel is handled before a lift, and a lift before any movement, so Ended and Cancelled
 * report the last position without a delta.
 */
#include "platform/virtual_finger.h"

#include <algorithm>
#include <cmath>

#include "engine/ui_pointer.h"

namespace platform {

std::optional<engine::Touch> VirtualFinger::step(int direction, double seconds,
                                                 engine::Screen screen) {
  const float width = static_cast<float>(screen.width);
  engine::Touch t;
  t.fingerId = kFingerId;
  if (!down_) {
    if (direction == 0) return std::nullopt;
    down_ = true;
    lastDirection_ = direction;
    travelled_ = 0.0f;
    position_ = {width * 0.5f, static_cast<float>(screen.height) * kHeight};
    t.phase = engine::TouchPhase::Began;
    t.position = position_;
    return t;
  }
  if (cancelled_) {
    t.phase = engine::TouchPhase::Cancelled;
    t.position = position_;
    *this = VirtualFinger{};
    return t;
  }
  // Travel is summed as distance, so turning back still counts towards the threshold.
  const bool pastThreshold = travelled_ > engine::kDragThreshold;
  if (liftAtEdge_ || (direction == 0 && pastThreshold)) {
    down_ = false;
    liftAtEdge_ = false;
    t.phase = engine::TouchPhase::Ended;
    t.position = position_;
    return t;
  }
  // After an early release the last direction stays, and the finger slides on until it may lift.
  if (direction != 0) lastDirection_ = direction;
  // At 1080 pixels wide and a step of 1/60 second this is 27 pixels.
  const float move =
      static_cast<float>(lastDirection_) * kWidthsPerSecond * width * static_cast<float>(seconds);
  const float x = std::clamp(position_.x + move, kEdgeMargin, width - kEdgeMargin);
  if (x == position_.x) {
    liftAtEdge_ = true;
    t.phase = engine::TouchPhase::Stationary;
    t.position = position_;
    return t;
  }
  t.phase = engine::TouchPhase::Moved;
  t.deltaPosition = {x - position_.x, 0.0f};
  travelled_ += std::fabs(x - position_.x);
  position_.x = x;
  t.position = position_;
  // The lift waits for the next step, as this one already reports Moved.
  if (x <= kEdgeMargin || x >= width - kEdgeMargin) liftAtEdge_ = true;
  return t;
}

}  // namespace platform
