// Timed routines, delayed calls and the time scale.
#include <gtest/gtest.h>

#include <thread>

#include "engine/component.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Waiter's coroutines leave a mark as they get past each wait, and the tests step a World by this
// fixed time and check which marks have arrived. Scaled waits and delayed calls follow the time
// scale, while real waits and frame steps go on when it is zero. The tests also pin down what ends
// a routine or a delayed call: its handle or name, deactivation, destruction. The last two use a
// World of their own, for splitting long frames and for work posted from another thread.
constexpr double kStep = 1.0 / 60.0;

class Waiter : public Component {
 public:
  std::vector<std::string> marks;
  int frames = 0;

  Routine scaledThenReal() {
    marks.push_back("begin");
    co_await waitSeconds(0.2);
    marks.push_back("scaled");
    co_await waitRealSeconds(0.5);
    marks.push_back("real");
  }
  // Never ends by itself, so it serves to show what stops a routine: one tick a frame for as long
  // as it lives.
  Routine forever() {
    for (;;) {
      co_await nextFrame();
      marks.push_back("tick");
    }
  }
  // Takes a pointer because the handle does not exist until startRoutine() has returned. The first
  // wait lets the caller store it before it is read here.
  Routine stopsItself(RoutineHandle* self) {
    co_await nextFrame();
    marks.push_back("before stop");
    // The body runs on to its next wait after this call; it is just not resumed from there.
    stopRoutine(*self);
    co_await nextFrame();
    marks.push_back("after stop");
  }

 protected:
  void onFrame() override { ++frames; }
};

class RoutineTest : public ::testing::Test {
 protected:
  void steps(int n) {
    for (int i = 0; i < n; ++i) world.step(kStep);
  }
  World world;
  // Initialised in order of declaration: the object needs the World, and the component needs the
  // object.
  SceneObject& obj = world.createObject("waiter");
  Waiter& w = obj.addComponent<Waiter>();
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenWaitsScaledTime) {
  w.startRoutine(w.scaledThenReal());
  EXPECT_EQ(w.marks, (std::vector<std::string>{"begin"}));
  // 11 steps make 0.183 s, just short of the 0.2 s wait.
  steps(11);
  EXPECT_EQ(w.marks.size(), 1u);
  steps(1);  // 12 steps of 1/60 s end a 0.2 s wait
  EXPECT_EQ(w.marks.back(), "scaled");
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotFrameStepsOrRealWaits) {
  w.startRoutine(w.scaledThenReal());
  world.time().setTimeScale(0.0f);
  // A full second of frames, five times the wait, but no scaled time passes.
  steps(60);
  EXPECT_EQ(w.marks.size(), 1u);
  EXPECT_EQ(w.frames, 60);
  EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.0f);
  world.time().setTimeScale(1.0f);
  steps(12);
  EXPECT_EQ(w.marks.back(), "scaled");
  // Frozen again, so only real time can end the second wait.
  world.time().setTimeScale(0.0f);
  steps(30);  // 0.5 s of real time
  EXPECT_EQ(w.marks.back(), "real");
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedOrDestroyed) {
  w.startRoutine(w.forever());
  steps(2);
  EXPECT_EQ(w.marks.size(), 2u);
  obj.setActive(false);
  obj.setActive(true);
  steps(3);
  // Deactivation ended the routine, and activating the object again does not bring it back.
  EXPECT_EQ(w.marks.size(), 2u);
  EXPECT_EQ(world.routines().count(), 0u);

  w.startRoutine(w.forever());
  world.destroy(obj);
  steps(2);
  EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(RoutineTest, StopsThroughItsHandleAlsoFromInsideItself) {
  RoutineHandle a = w.startRoutine(w.forever());
  steps(1);
  w.stopRoutine(a);
  // Stopped at once, without waiting for a frame.
  EXPECT_FALSE(world.routines().running(a));
  steps(2);
  EXPECT_EQ(w.marks, (std::vector<std::string>{"tick"}));

  w.marks.clear();
  RoutineHandle self;
  self = w.startRoutine(w.stopsItself(&self));
  // The first step reaches the stop; the other two would show a wrongly resumed routine.
  steps(3);
  EXPECT_EQ(w.marks, (std::vector<std::string>{"before stop"}));
  EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsItsRoutines) {
  w.startRoutine(w.forever());
  w.setEnabled(false);
  steps(2);
  // Unlike deactivating the object, which ends them.
  EXPECT_EQ(w.marks.size(), 2u);
}

TEST_F(RoutineTest, DelayedCallsRunOnceOrRepeatInScaledTime) {
  int once = 0, repeated = 0;
  w.invoke("once", 0.1f, [&] { ++once; });
  w.invokeRepeating("rep", 0.0001f, 1.0f, [&] { ++repeated; });
  steps(1);
  EXPECT_EQ(repeated, 1);
  // Five steps in all, 0.083 s: the 0.1 s call needs the sixth.
  steps(4);
  EXPECT_EQ(once, 0);
  steps(1);
  EXPECT_EQ(once, 1);
  world.time().setTimeScale(0.0f);
  steps(120);
  EXPECT_EQ(repeated, 1);
  world.time().setTimeScale(1.0f);
  // Scaled time is now 66 steps, 1.1 s, since the 120 frozen ones add nothing. That is past the
  // second call, one second after the first, and short of a third.
  steps(60);
  EXPECT_EQ(repeated, 2);
  EXPECT_TRUE(w.isInvoking("rep"));
  w.cancelInvoke("rep");
  steps(120);
  EXPECT_EQ(repeated, 2);
  EXPECT_EQ(once, 1);
}

TEST_F(RoutineTest, DelayedCallsOutliveDeactivationButNotDestruction) {
  int calls = 0;
  w.invoke("later", 0.05f, [&] { ++calls; });
  obj.setActive(false);
  // 0.05 s is three steps, so four are enough.
  steps(4);
  EXPECT_EQ(calls, 1);
  w.invoke("later", 0.05f, [&] { ++calls; });
  // Destruction comes at the end of the next step, before the call is due.
  world.destroy(obj);
  steps(4);
  EXPECT_EQ(calls, 1);
}

TEST(FrameSplitting, ALongRealFrameIsSplitIntoShortStepsAndAStallIsCapped) {
  World world;
  auto advance = [&world](double seconds) {
    const StepPlan plan = planSteps(seconds);
    world.advance(plan);
    return plan.steps;
  };
  EXPECT_EQ(advance(0.2), 12);
  EXPECT_NEAR(world.time().time(), 0.2, 1e-9);
  EXPECT_LE(world.time().deltaTime(), kStepSeconds + 1e-6);
  EXPECT_EQ(advance(5.0), 15);  // capped at a quarter second
  EXPECT_NEAR(world.time().time(), 0.45, 1e-9);
  EXPECT_EQ(advance(0.001), 1);
  // Counts steps, not calls to advance(): 12 + 15 + 1.
  EXPECT_EQ(world.time().frameCount(), 28);
}

TEST(MainThreadQueue, WorkPostedFromAnotherThreadRunsInTheNextFrame) {
  World world;
  int ran = 0;
  std::thread t([&] { world.mainThread().post([&] { ++ran; }); });
  // The post is complete after this, so the zero below shows that posting only queues the work.
  t.join();
  EXPECT_EQ(ran, 0);
  world.step(kStep);
  EXPECT_EQ(ran, 1);
}

}  // namespace
