// The steering keys' finger: it drags at a steady speed, never taps what lies under it, and
// lifts and comes down mid-screen again at an edge.
#include "platform/virtual_finger.h"

#include <gtest/gtest.h>

#include "engine/ui_pointer.h"

namespace {

using engine::TouchPhase;
using platform::VirtualFinger;

// Seconds in one frame step.
constexpr double kStep = 1.0 / 60.0;
const engine::Screen kScreen{540, 960};

// The first argument of step() is the direction: -1 left, 1 right, 0 no key held. The first step
// with a direction only puts the finger down, and movement starts with the next.
TEST(VirtualFinger, DragsSidewaysAtASteadySpeedFromLowMidScreen) {
  VirtualFinger f;
  EXPECT_FALSE(f.step(0, kStep, kScreen)) << "no direction, no finger";
  auto began = f.step(1, kStep, kScreen);
  ASSERT_TRUE(began);
  EXPECT_EQ(began->phase, TouchPhase::Began);
  EXPECT_EQ(began->position, engine::vec2(270, 960 * VirtualFinger::kHeight));
  // Pixels per step: 540 / 60 = 9 times kWidthsPerSecond.
  const float each = VirtualFinger::kWidthsPerSecond * 540.0f * static_cast<float>(kStep);
  for (int i = 1; i <= 3; ++i) {
    auto moved = f.step(1, kStep, kScreen);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(moved->deltaPosition.x, each);
    EXPECT_FLOAT_EQ(moved->position.x, 270.0f + each * static_cast<float>(i));
  }
  // Turning round keeps the same touch and moves it a full step the other way.
  auto back = f.step(-1, kStep, kScreen);
  EXPECT_FLOAT_EQ(back->deltaPosition.x, -each);
  auto lifted = f.step(0, kStep, kScreen);
  EXPECT_EQ(lifted->phase, TouchPhase::Ended);
  EXPECT_FALSE(f.isDown());
}

// The key is held for one step only. Lifting right away would leave a touch that never moved,
// which counts as a tap, so the finger slides on without a key until it has passed kDragThreshold.
TEST(VirtualFinger, AShortPressSlidesPastTheDragThresholdBeforeItLifts) {
  VirtualFinger f;
  ASSERT_EQ(f.step(-1, kStep, kScreen)->phase, TouchPhase::Began);
  float travelled = 0.0f;
  for (;;) {
    auto t = f.step(0, kStep, kScreen);  // the key is already up
    ASSERT_TRUE(t);
    if (t->phase == TouchPhase::Ended) break;
    EXPECT_LT(t->deltaPosition.x, 0.0f) << "it keeps going the way it went";
    // The deltas are negative on the way left, so subtracting them adds up a positive distance.
    travelled -= t->deltaPosition.x;
  }
  EXPECT_GT(travelled, engine::kDragThreshold);
}

TEST(VirtualFinger, LiftsAtTheEdgeAndComesDownMidScreenAgain) {
  VirtualFinger f;
  std::optional<engine::Touch> t;
  int ended = 0;
  float lowest = 1e9f;
  // At most 120 steps, or two seconds, so the loop finishes even if the finger never lifts.
  for (int i = 0; i < 120 && ended == 0; ++i) {
    t = f.step(-1, kStep, kScreen);
    lowest = std::min(lowest, t->position.x);
    if (t->phase == TouchPhase::Ended) ++ended;
  }
  ASSERT_EQ(ended, 1);
  EXPECT_GE(lowest, VirtualFinger::kEdgeMargin);
  // The key is still held, so the next step starts a new touch at half the width, 540 / 2 = 270.
  t = f.step(-1, kStep, kScreen);
  EXPECT_EQ(t->phase, TouchPhase::Began);
  EXPECT_EQ(t->position.x, 270.0f);
}

// The cancellation is delivered by the next step, ahead of the direction still held, and only the
// step after that begins a new touch.
TEST(VirtualFinger, ACancelledFingerEndsAsCancelled) {
  VirtualFinger f;
  f.step(1, kStep, kScreen);
  f.cancel();
  EXPECT_EQ(f.step(1, kStep, kScreen)->phase, TouchPhase::Cancelled);
  EXPECT_EQ(f.step(1, kStep, kScreen)->phase, TouchPhase::Began);
}

}  // namespace
