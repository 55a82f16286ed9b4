// Pointer events between frame steps become the touches of each step as a phone reports them:
// nothing that happened between two steps is lost, and phases always come in order.
#include "platform/touch_tracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::TouchPhase;
using platform::TouchTracker;

// Comparing the phases as a whole vector also checks the number of touches in the step.
std::vector<TouchPhase> phases(const std::vector<engine::Touch>& touches) {
  std::vector<TouchPhase> out;
  for (const engine::Touch& t : touches) out.push_back(t.phase);
  return out;
}

// Both events arrive before the first step, yet one step can report only one phase per finger. The
// release therefore waits for the second takeStep, and the third finds nothing left.
TEST(TouchTracker, AQuickTapBeginsInOneStepAndEndsInTheNext) {
  TouchTracker t;
  t.down(0, {100, 200});
  t.up(0, {100, 200});
  std::vector<engine::Touch> first = t.takeStep();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].phase, TouchPhase::Began);
  EXPECT_EQ(first[0].position, engine::vec2(100, 200));
  EXPECT_EQ(phases(t.takeStep()), std::vector<TouchPhase>{TouchPhase::Ended});
  EXPECT_TRUE(t.takeStep().empty());
}

TEST(TouchTracker, MovesBetweenStepsComeAsOneMoveWithTheirSummedDelta) {
  TouchTracker t;
  t.down(0, {100, 200});
  t.takeStep();
  t.move(0, {110, 200});
  t.move(0, {130, 190});
  std::vector<engine::Touch> step = t.takeStep();
  ASSERT_EQ(step.size(), 1u);
  EXPECT_EQ(step[0].phase, TouchPhase::Moved);
  EXPECT_EQ(step[0].position, engine::vec2(130, 190));
  // The delta runs from the last step's position to the newest one: 130 - 100 = 30 and 190 - 200 =
  // -10. The last move alone would give only 20 in x.
  EXPECT_EQ(step[0].deltaPosition, engine::vec2(30, -10));
  // Held without moving: stationary where it is.
  step = t.takeStep();
  ASSERT_EQ(step.size(), 1u);
  EXPECT_EQ(step[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(step[0].position, engine::vec2(130, 190));
}

// Three events before the first step spread over three steps, so the release must wait behind both
// the begin and the move.
TEST(TouchTracker, ADragThatEndsAtOnceStillMovesBeforeItEnds) {
  TouchTracker t;
  t.down(3, {10, 10});
  t.move(3, {60, 10});
  t.up(3, {80, 10});
  EXPECT_EQ(phases(t.takeStep()), std::vector<TouchPhase>{TouchPhase::Began});
  std::vector<engine::Touch> moved = t.takeStep();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].phase, TouchPhase::Moved);
  // The release point counts as part of the move: from 10 through 60 to 80 makes 70, not 50.
  EXPECT_EQ(moved[0].deltaPosition, engine::vec2(70, 0));
  EXPECT_EQ(phases(t.takeStep()), std::vector<TouchPhase>{TouchPhase::Ended});
}

// The same pointer id comes down again before any step has reported its release. The new touch
// must not replace the old one, or the game would never see the first one end.
TEST(TouchTracker, APointerDownAgainWaitsForItsLastTouchToEnd) {
  TouchTracker t;
  t.down(0, {1, 1});
  t.takeStep();
  t.up(0, {1, 1});
  t.down(0, {5, 5});
  // Just one touch here: the second press is held back, not reported beside the end of the first.
  EXPECT_EQ(phases(t.takeStep()), std::vector<TouchPhase>{TouchPhase::Ended});
  std::vector<engine::Touch> again = t.takeStep();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].phase, TouchPhase::Began);
  EXPECT_EQ(again[0].position, engine::vec2(5, 5));
}

// Pointers 0 and 1 were already reported as begun, so each still owes the game a final phase.
// Pointer 2 was never reported, so an end for it would have no beginning.
TEST(TouchTracker, CancelledPointersEndWithoutATapAndUnseenOnesVanish) {
  TouchTracker t;
  t.down(0, {1, 1});
  t.down(1, {2, 2});
  t.takeStep();
  t.down(2, {3, 3});  // down and taken away before any step saw it
  t.cancelAll();
  std::vector<engine::Touch> step = t.takeStep();
  ASSERT_EQ(step.size(), 2u);
  EXPECT_EQ(step[0].fingerId, 0);
  EXPECT_EQ(step[1].fingerId, 1);
  EXPECT_EQ(phases(step), (std::vector<TouchPhase>{TouchPhase::Cancelled, TouchPhase::Cancelled}));
  EXPECT_TRUE(t.takeStep().empty());
  // Cancelling releases the pointer as well, with no up() call needed.
  EXPECT_FALSE(t.isDown(0));
}

}  // namespace
