// Steering and forward motion: a drag across a third of the screen (as wide as it is at the time)
// moves the character from the centre line to the edge of its range, where it stops; a single step
// of more than 0.2 units rolls; and the forward speed is nudged by a unit per second only outside a
// timing error of 0.05 s.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/input.h"
#include "run/controller/control_main.h"
#include "run/held_run_fixture.h"

namespace {

const auto caseName = [](const auto& info) { return std::string(info.param.name); };

using engine::Touch;
using engine::TouchPhase;

class SteeringTest : public run_test::HeldRunTest {
 protected:
  // One frame with the first touch at pixel x in the given phase.
  void touch(TouchPhase phase, float x) {
    Touch t;
    t.position = {x, 900.0f};
    t.phase = phase;
    world.input().setTouches({t});
    world.step(1.0 / 60);
    world.input().clearTouches();
  }
  // A finger put down at x and moved by `pixels` in the next frame.
  void drag(float x, float pixels) {
    touch(TouchPhase::Began, x);
    touch(TouchPhase::Moved, x + pixels);
  }
  // Whether the effect of a roll to the right (or to the left) shows.
  bool rollShown(bool right) const {
    const CharacterDecorations& d = main().decorations;
    return (right ? d.rollRightEffect : d.rollLeftEffect)->activeSelf();
  }
};

// Units the character moves for a drag of `pixels` on the 1080-pixel-wide screen: a third of the
// width, 360 pixels, is the whole range of 3.5.
float unitsFor(float pixels) {
  return pixels * 3.5f / 360.0f;
}

enum class Guard { None, Rolling, Fever, Won };

struct SteerCase {
  const char* name;
  float from;    // the character's lane before the drag
  float pixels;  // one step of the drag
  float to;
  int roll;  // 7 to the right, 10 to the left, 0 for none
  Guard guard = Guard::None;
  friend std::ostream& operator<<(std::ostream& os, const SteerCase& c) { return os << c.name; }
};

constexpr float kMax = 3.5f;
const SteerCase kSteerCases[] = {
    {"AStepOfUnderAFifthDoesNotRoll", 0.0f, 20.0f, unitsFor(20.0f), 0},
    {"AStepOfOverAFifthRightRollsRight", 0.0f, 21.0f, unitsFor(21.0f), 7},
    {"AStepOfOverAFifthLeftRollsLeft", 0.0f, -21.0f, unitsFor(-21.0f), 10},
    {"ADragPastTheRightEdgeStopsAtIt", 3.4f, 100.0f, kMax, 0},
    {"ADragPastTheLeftEdgeStopsAtItAndRolls", 0.0f, -500.0f, -kMax, 10},
    {"AtTheEdgeAFurtherDragStaysAndDoesNotRoll", kMax, 200.0f, kMax, 0},
    {"NoRollStartsWhileOneIsPlaying", 0.0f, 50.0f, unitsFor(50.0f), 0, Guard::Rolling},
    {"NoRollStartsInFever", 0.0f, 50.0f, unitsFor(50.0f), 0, Guard::Fever},
    {"NoRollStartsAfterTheWin", 0.0f, -50.0f, unitsFor(-50.0f), 0, Guard::Won},
};

class SteeringCaseTest : public SteeringTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringCaseTest, OneDragStep) {
  const SteerCase& c = GetParam();
  ControlMain& m = main();
  putCharacter(c.from, 0.0f);
  m.looks().setRolling(c.guard == Guard::Rolling);
  m.setFeverOn(c.guard == Guard::Fever);
  m.setWon(c.guard == Guard::Won);
  const std::string clip = m.looks().animation()->currentClipName();

  drag(540.0f, c.pixels);

  if (std::abs(c.to) == kMax)
    EXPECT_EQ(m.lateralPosition(), c.to);
  else
    EXPECT_NEAR(m.lateralPosition(), c.to, 1e-5);
  EXPECT_EQ(m.character->localPosition(), engine::vec3(m.lateralPosition(), 0.0f, 0.0f));
  EXPECT_EQ(m.lateralBefore(), m.lateralPosition());
  EXPECT_EQ(rollShown(true), c.roll == 7);
  EXPECT_EQ(rollShown(false), c.roll == 10);
  const std::string expectedClip = c.roll == 7 ? "Roll_right" : c.roll == 10 ? "Roll_left" : clip;
  EXPECT_EQ(m.looks().animation()->currentClipName(), expectedClip);
}

INSTANTIATE_TEST_SUITE_P(Drags, SteeringCaseTest, ::testing::ValuesIn(kSteerCases), caseName);

TEST_F(SteeringTest, ARollPlaysItsClipThenRunsOn) {
  ControlMain& m = main();
  drag(540.0f, 30.0f);
  ASSERT_TRUE(m.looks().rolling());
  const float length = m.looks().animation()->currentClipLength();
  seconds(length - 0.1f - 0.05f);
  EXPECT_TRUE(m.looks().rolling());
  EXPECT_TRUE(rollShown(true));
  seconds(0.1);
  EXPECT_FALSE(m.looks().rolling());
  EXPECT_FALSE(rollShown(true));
  EXPECT_EQ(m.looks().animation()->currentClipName(), "MainRun");
}

TEST_F(SteeringTest, AResizedWindowSteersByItsNewWidthAtOnce) {
  ControlMain& m = main();
  drag(540.0f, 20.0f);
  ASSERT_NEAR(m.lateralPosition(), unitsFor(20.0f), 1e-5);
  touch(TouchPhase::Ended, 560.0f);
  world.screen() = {540, 960};  // half as wide: half the pixels make the same move
  drag(270.0f, 10.0f);
  EXPECT_NEAR(m.lateralPosition(), unitsFor(40.0f), 1e-5);
}

TEST_F(SteeringTest, ACancelledTouchKeepsTheDragArmedAndTheNextTouchReAnchors) {
  ControlMain& m = main();
  drag(500.0f, 10.0f);
  touch(TouchPhase::Cancelled, 510.0f);
  EXPECT_TRUE(m.dragging());
  touch(TouchPhase::Stationary, 510.0f);
  drag(900.0f, 10.0f);  // the finger lands far away: only its movement counts
  EXPECT_NEAR(m.lateralPosition(), unitsFor(20.0f), 1e-5);
  touch(TouchPhase::Ended, 910.0f);
  EXPECT_FALSE(m.dragging());
  touch(TouchPhase::Moved, 1000.0f);  // a move without a touch down steers nothing
  EXPECT_NEAR(m.lateralPosition(), unitsFor(20.0f), 1e-5);
}

class BeforeTheTapTest : public test_support::RunSceneTest {};

TEST_F(BeforeTheTapTest, TouchesDoNotSteerAndTheRunnerStands) {
  seconds(3.0);  // the intro flight has landed; the tap is offered, not taken
  ControlMain& m = controller();
  for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved}) {
    Touch t;
    t.position = {phase == TouchPhase::Began ? 200.0f : 900.0f, 900.0f};
    t.phase = phase;
    world.input().setTouches({t});
    world.step(1.0 / 60);
  }
  EXPECT_FALSE(m.dragging());
  EXPECT_EQ(m.lateralPosition(), 0.0f);
  EXPECT_EQ(m.object().position(), engine::vec3(0.0f));
}

struct SpeedCase {
  const char* name;
  float timeError;
  float speed;
  friend std::ostream& operator<<(std::ostream& os, const SpeedCase& c) { return os << c.name; }
};

const SpeedCase kSpeedCases[] = {
    {"InStep", 0.0f, 15.0f},
    {"LateByExactlyTheBand", 0.05f, 15.0f},
    {"EarlyByExactlyTheBand", -0.05f, 15.0f},
    {"LateBeyondTheBandSpeedsUp", 0.0501f, 16.0f},
    {"EarlyBeyondTheBandSlowsDown", -0.0501f, 14.0f},
};

class SpeedBandTest : public run_test::HeldRunTest,
                      public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedBandTest, OneFrameOfForwardMotion) {
  const SpeedCase& c = GetParam();
  ControlMain& m = main();
  m.setForwardSpeed(15.0f);
  m.setTimingError(c.timeError);
  const float z = m.object().position().z;
  world.step(1.0 / 60);
  EXPECT_NEAR(m.object().position().z - z, c.speed / 60.0f, 1e-5);
  EXPECT_EQ(m.state().timingError, c.timeError);  // only an arrival measures it again
}

INSTANTIATE_TEST_SUITE_P(TimingErrors, SpeedBandTest, ::testing::ValuesIn(kSpeedCases), caseName);

}  // namespace
