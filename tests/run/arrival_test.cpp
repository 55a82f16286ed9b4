// Beat arrivals: each one makes the group arrived at the judged one and sends the group before it
// back to the pool; three arrivals before the end the goal is placed, the last one wins, and no
// arrival follows it.
#include <gtest/gtest.h>

#include "run/controller/control_main.h"
#include "run/held_run_fixture.h"

namespace {

class ArrivalTest : public run_test::HeldRunTest {};

TEST_F(ArrivalTest, AGroupGoesBackToThePoolOneArrivalAfterItsOwn) {
  ControlMain& m = main();
  ASSERT_NO_FATAL_FAILURE(arriveUntil(3));
  engine::SceneObject* arrivedAt = m.state().groupArrivedAt;
  ASSERT_NE(arrivedAt, nullptr);
  EXPECT_TRUE(arrivedAt->activeSelf());
  EXPECT_EQ(m.state().passedGroups, std::vector<engine::SceneObject*>{arrivedAt});
  EXPECT_EQ(m.judging().judgedItem(),
            arrivedAt->getComponent<ResetEnemy>()->activeItem());  // the judged item

  ASSERT_NO_FATAL_FAILURE(arriveUntil(4));
  EXPECT_FALSE(arrivedAt->activeSelf());
  EXPECT_NE(m.state().groupArrivedAt, arrivedAt);
}

TEST_F(ArrivalTest, TheGoalStandsThreeArrivalsBeforeTheEndAndTheLastArrivalWins) {
  ControlMain& m = main();
  const int total = m.state().beatCount;
  ASSERT_NO_FATAL_FAILURE(arriveUntil(total - 4));
  EXPECT_EQ(count("goal_placed"), 0u);
  ASSERT_NO_FATAL_FAILURE(arriveUntil(total - 3));
  EXPECT_EQ(m.goalArch->localPosition(), engine::vec3(-1.73f, -0.5f, 45.0f));
  auto goal = reported("goal_placed");
  ASSERT_EQ(goal.size(), 1u);
  EXPECT_EQ(goal[0].integer("idbit"), total - 3);

  ASSERT_NO_FATAL_FAILURE(arriveUntil(total - 1));
  EXPECT_FALSE(m.state().won);
  ASSERT_NO_FATAL_FAILURE(arriveUntil(total));
  EXPECT_TRUE(m.state().won);
  EXPECT_EQ(count("win"), 1u);
  EXPECT_FLOAT_EQ(m.state().completion, 1.0f);

  putCharacter(kAside, builder().beatPositions().back());
  world.step(1.0 / 60);
  EXPECT_EQ(m.state().beatCursor, total);
  EXPECT_EQ(count("arrival"), static_cast<std::size_t>(total));
}

}  // namespace
