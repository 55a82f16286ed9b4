// A real frame's step plan: how many steps, how long each, how much of a stall is dropped; and a
// World that takes the plan counts the frame once, however many steps it took, and feeds the
// driver's input to each step after that step's time has begun.
#include "engine/step_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/world.h"

namespace {

using engine::planSteps;
using engine::StepPlan;

TEST(StepPlan, SplitsAFrameIntoEqualShortStepsAndDropsWhatAStallHasPastTheCatchUp) {
  struct Case {
    double real;
    int steps;
    double played;
  };
  const Case cases[] = {
      {1.0 / 60.0, 1, 1.0 / 60.0},
      {0.05, 3, 0.05},
      {1.0 / 60.0 + 1.0 / 60.0, 2, 2.0 / 60.0},  // a rounding error over two steps is two
      {0.001, 1, 0.001},
      {0.25, 15, 0.25},
      {5.0, 15, 0.25},
      {0.0, 0, 0.0},
      {-1.0, 0, 0.0},
      {std::numeric_limits<double>::quiet_NaN(), 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.real);
    const StepPlan plan = planSteps(c.real);
    EXPECT_EQ(plan.steps, c.steps);
    EXPECT_DOUBLE_EQ(plan.playedSeconds, c.played);
    if (c.steps == 0) continue;
    EXPECT_LE(plan.stepSeconds, engine::kStepSeconds + 1e-12);
    EXPECT_DOUBLE_EQ(plan.stepSeconds * plan.steps, plan.playedSeconds);
    EXPECT_DOUBLE_EQ(plan.droppedSeconds(), c.real - c.played);
  }
}

TEST(StepPlan, AWorldCountsTheFrameOnceAndFeedsEachStepAfterItsTimeBegins) {
  engine::World world;
  std::vector<double> seen;
  world.advance(planSteps(0.05), [&] { seen.push_back(world.time().unscaledTime()); });
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen[0], 0.05 / 3, 1e-12);
  EXPECT_NEAR(seen[2], 0.05, 1e-12);
  EXPECT_EQ(world.time().frameCount(), 3);
  EXPECT_EQ(world.time().advanceCount(), 1);

  world.advance(planSteps(0.0));  // a frame of no time still was a frame
  world.step(engine::kStepSeconds);
  EXPECT_EQ(world.time().frameCount(), 4);
  EXPECT_EQ(world.time().advanceCount(), 3);
}

}  // namespace
