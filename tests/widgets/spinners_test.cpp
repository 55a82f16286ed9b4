// The three spinners: the switchable one (stands upright when enabled, turns in scaled time only
// while switched on), the constant one (a fixed step per frame) and the endless tween spin.
#include <cmath>

#include "engine/transform_math.h"
#include "support/widget_fixture.h"
#include "widgets/auto_round.h"
#include "widgets/ball_ui.h"
#include "widgets/ballon_head.h"

namespace {

using engine::vec3;

// The z angle in (-180, 180].
float zAngle(const engine::SceneObject& o) {
  float z = o.eulerAnglesWorld().z;
  return z > 180.0f ? z - 360.0f : z;
}

using SpinnerTest = WidgetTest;

TEST_F(SpinnerTest, TheSwitchableSpinnerTurnsOnlyWhileSwitchedOnAndInScaledTime) {
  engine::SceneObject& disc = world.createObject("disc");
  disc.setEulerAnglesWorld({0.0f, 0.0f, 40.0f});
  disc.setActive(false);
  AutoRound& round = disc.addComponent<AutoRound>();
  disc.setActive(true);
  EXPECT_NEAR(zAngle(disc), 0.0f, 1e-3f);  // enabling stands it upright

  seconds(1.0);
  EXPECT_NEAR(zAngle(disc), 0.0f, 1e-3f);  // switched off by default

  round.startSpinning();
  seconds(1.0);
  EXPECT_NEAR(zAngle(disc), -30.0f, 0.01f);  // the default: 30 degrees a second, clockwise

  world.time().setTimeScale(0.0f);
  seconds(1.0);
  EXPECT_NEAR(zAngle(disc), -30.0f, 0.01f);
  world.time().setTimeScale(1.0f);

  round.axis = {0.0f, 0.0f, 1.0f};
  round.speed = 90.0f;
  seconds(1.0);
  EXPECT_NEAR(zAngle(disc), 60.0f, 0.01f);

  disc.setActive(false);
  disc.setActive(true);
  EXPECT_NEAR(zAngle(disc), 0.0f, 1e-3f);
}

TEST_F(SpinnerTest, TheConstantSpinnerStepsPerFrameWhateverTheFrameTime) {
  engine::SceneObject& mark = world.createObject("mark");
  mark.addComponent<BallUi>();
  for (int i = 0; i < 10; ++i) world.step(1.0 / 60.0);
  EXPECT_NEAR(zAngle(mark), 20.0f, 1e-3f);
  for (int i = 0; i < 10; ++i) world.step(1.0 / 20.0);  // slower frames, same step
  EXPECT_NEAR(zAngle(mark), 40.0f, 1e-3f);
}

TEST_F(SpinnerTest, TheEndlessSpinTurnsOnceEveryTwoSecondsEvenlyAndNeverEnds) {
  engine::SceneObject& balloon = world.createObject("balloon");
  balloon.addComponent<BallonHead>();
  // It turns from the first frame, evenly: a quarter of the way round after half a second,
  // half way after one.
  seconds(0.5);
  EXPECT_NEAR(zAngle(balloon), -90.0f, 1.0f);
  seconds(0.5);
  EXPECT_NEAR(std::abs(zAngle(balloon)), 180.0f, 1.0f);
  seconds(3.0);  // two more turns and a half: still spinning
  EXPECT_NEAR(std::abs(zAngle(balloon)), 0.0f, 1.0f);
  EXPECT_EQ(world.tweens().countOf(balloon.id()), 1u);
  seconds(0.5);
  EXPECT_NEAR(zAngle(balloon), -90.0f, 1.0f);
}

}  // namespace
