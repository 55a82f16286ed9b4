// The UI animator: named states with looks, restart on play, triggers, enabling and time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui_animator.h"
#include "engine/world.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Each state's look records its own name and the time it was given, so a test can tell which state
// was driven last and how far along it was.
class UiAnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name is captured by value because the returned look is called long after this lambda's
    // argument is gone.
    auto look = [this](std::string state) {
      return [this, state](float t) {
        lastState = state;
        lastTime = t;
      };
    };
    anim.addState({"idle", 1.0f, true, look("idle"), ""});
    anim.addState({"score_anim", 0.5f, false, look("score_anim"), ""});
    // The one state here that names a successor: when its 0.25 s run out, the animator goes to
    // idle without a trigger.
    anim.addState({"flash", 0.25f, false, look("flash"), "idle"});
    anim.addState({"change", 1.0f, false, look("change"), ""});
    anim.addTransition("idle", "change", "change");
    anim.addTransition(UiAnimator::kAnyState, "flash", "flash");
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }

  World world;
  SceneObject& obj = world.createObject("txtScore1");
  UiAnimator& anim = obj.addComponent<UiAnimator>();
  std::string lastState;
  float lastTime = -1.0f;
};

TEST_F(UiAnimatorTest, StartsInTheEntryStateAndDrivesItsLook) {
  EXPECT_EQ(anim.currentState(), "idle");
  // 15 frames are 0.25 s, a quarter of idle's 1 s length.
  step(15);
  EXPECT_EQ(lastState, "idle");
  EXPECT_NEAR(lastTime, 0.25f, 1e-3f);
  step(60);  // looping: wraps
  EXPECT_NEAR(lastTime, 0.25f, 1e-3f);
  // After 75 frames the look gets only the fraction 0.25, while normalizedTime() also counts the
  // finished loop.
  EXPECT_NEAR(anim.normalizedTime(), 1.25f, 1e-3f);
}

TEST_F(UiAnimatorTest, PlayRestartsAStateFromItsStartEvenWhilePlaying) {
  // play() applies the look at time 0 before it returns, so no step is needed before the checks.
  anim.play("score_anim");
  EXPECT_EQ(lastState, "score_anim");
  EXPECT_EQ(lastTime, 0.0f);
  step(15);
  EXPECT_NEAR(anim.stateTime(), 0.25f, 1e-4f);
  anim.play("score_anim");
  EXPECT_EQ(anim.stateTime(), 0.0f);
  EXPECT_EQ(lastTime, 0.0f);
  step(60);  // not looping: holds its end look
  EXPECT_EQ(anim.currentState(), "score_anim");
  EXPECT_EQ(lastTime, 1.0f);

  anim.play("no such state");
  EXPECT_EQ(anim.currentState(), "score_anim");
}

TEST_F(UiAnimatorTest, TriggersFollowTransitionsFromTheStateOrFromAnyState) {
  anim.setTrigger("change");
  EXPECT_EQ(anim.currentState(), "change");
  EXPECT_FALSE(anim.triggerSet("change"));  // used up

  anim.setTrigger("change");  // no transition from "change" on it: stays set
  EXPECT_EQ(anim.currentState(), "change");
  EXPECT_TRUE(anim.triggerSet("change"));

  anim.setTrigger("flash");  // from any state
  EXPECT_EQ(anim.currentState(), "flash");
  // 16 frames are about 0.267 s, just past the 0.25 s of flash; 15 would land right on its end,
  // where rounding decides.
  step(16);  // flash ends and moves on to idle, which takes the waiting "change"
  EXPECT_EQ(anim.currentState(), "change");
}

TEST_F(UiAnimatorTest, ADisabledAnimatorHoldsStillAndStartsOverWhenEnabled) {
  anim.play("change");
  step(30);
  anim.setEnabled(false);
  // Had time gone on, these 30 frames would have brought the state to 1.0 s instead of leaving it
  // at 0.5 s.
  step(30);
  EXPECT_NEAR(anim.stateTime(), 0.5f, 1e-3f);
  anim.setEnabled(true);
  EXPECT_EQ(anim.currentState(), "idle");
  EXPECT_EQ(anim.stateTime(), 0.0f);
}

TEST_F(UiAnimatorTest, AdvancesInScaledTime) {
  anim.speed = 0.5f;
  step(30);
  EXPECT_NEAR(anim.stateTime(), 0.25f, 1e-3f);
  // A time scale of zero stops the animator although the world is still stepped.
  world.time().setTimeScale(0.0f);
  step(30);
  EXPECT_NEAR(anim.stateTime(), 0.25f, 1e-3f);
}

}  // namespace
