// Tweens: every kind reaches its exact end, easing, delays, loops, relative full turns,
// completion callbacks, killing, destroyed targets and a frozen time scale.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/easing.h"
#include "engine/path_tween.h"
#include "engine/tween.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Runs the tween manager of a World frame by frame and compares what the tweens wrote with values
// worked out by hand. A test starts tweens on an object or component, chains settings such as
// easing, delay or loops onto the returned handle, steps the world and reads the target back. Time
// moves in fixed frames of 1/60 s, so mid-flight values are given small tolerances, while many end
// values are compared exactly.
constexpr double kFrame = 1.0 / 60.0;

// Gives each test a new world. tweens refers into world, so world must stay declared first.
class TweenTest : public ::testing::Test {
 protected:
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  // Steps whole frames covering `seconds`.
  void stepFor(double seconds) { step(static_cast<int>(std::lround(seconds / kFrame))); }

  World world;
  TweenManager& tweens = world.tweens();
};

// The z angle in degrees (-180..180] of a rotation that turns about z only.
float zAngle(quat q) {
  // Turns the x axis and measures where it points, so whole turns are invisible: -360 reads as 0
  // and -240 as 120.
  vec3 r = q * kRight;
  return glm::degrees(std::atan2(r.y, r.x));
}

TEST(Easing, CurvesAtKnownPoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // OutQuad is 1 - (1 - t)^2, so 0.25 gives 1 - 0.5625 = 0.4375. InOutQuad is 2t^2 in its first
  // half, 0.125 at 0.25, and mirrored after that.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuad, 0.25f, 0.4375f},    {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::OutSine, 1.0f / 3.0f, 0.5f}, {Ease::InSine, 0.5f, 1.0f - 0.70710678f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::OutQuad, -1.0f, 0.0f},  // clamped
      {Ease::OutSine, 2.0f, 1.0f},   // clamped
  };
  for (const Case& c : cases)
    EXPECT_NEAR(applyEase(c.ease, c.t), c.expected, 1e-5f)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
  // A curve that missed 0 or 1 would make a tween jump at its start or end. OutBack rises above 1
  // on the way but must still finish on it.
  for (Ease e :
       {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
        Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::OutBack}) {
    EXPECT_NEAR(applyEase(e, 0.0f), 0.0f, 1e-6f) << static_cast<int>(e);
    EXPECT_NEAR(applyEase(e, 1.0f), 1.0f, 1e-6f) << static_cast<int>(e);
  }
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// Each kind, linear over 1 s: half way at 0.5 s, exactly the end value at 1 s.
TEST_F(TweenTest, EveryKindPassesItsMidpointAndEndsExactly) {
  SceneObject& parent = world.createObject("parent");
  // The offset keeps world and local tweens apart: moveX to 16 starts from 10 and passes 13, while
  // moveLocalX to 3 starts from 0 and passes 1.5.
  parent.setPosition({10.0f, 0.0f, 0.0f});
  SceneObject& obj = world.createObject("obj", &parent);  // world x = 10 + local x
  Image& image = obj.addComponent<Image>();
  image.setFillAmount(0.0f);
  Text& text = obj.addComponent<Text>();
  text.setColor(Color::black());
  // Lies outside the 2 to 4 of the value case, so a callback that did not run would show.
  float valueSeen = -1.0f;

  // start is a function rather than a ready tween, because the tween must be created after the
  // loop has reset the object.
  struct Case {
    std::string name;
    std::function<TweenHandle()> start;
    std::function<float()> read;
    float mid, end;
  };
  const std::vector<Case> cases = {
      {"move",
       [&] {
         return tweens.move(obj, {14, 2, 0}, 1);
       },
       [&] { return obj.position().x; }, 12, 14},
      {"moveX", [&] { return tweens.moveX(obj, 16, 1); }, [&] { return obj.position().x; }, 13, 16},
      {"moveY", [&] { return tweens.moveY(obj, 4, 1); }, [&] { return obj.position().y; }, 2, 4},
      {"moveZ", [&] { return tweens.moveZ(obj, -2, 1); }, [&] { return obj.position().z; }, -1, -2},
      {"moveLocal",
       [&] {
         return tweens.moveLocal(obj, {2, 0, 0}, 1);
       },
       [&] { return obj.localPosition().x; }, 1, 2},
      {"moveLocalX", [&] { return tweens.moveLocalX(obj, 3, 1); },
       [&] { return obj.localPosition().x; }, 1.5f, 3},
      {"moveLocalY", [&] { return tweens.moveLocalY(obj, -4, 1); },
       [&] { return obj.localPosition().y; }, -2, -4},
      {"moveLocalZ", [&] { return tweens.moveLocalZ(obj, 6, 1); },
       [&] { return obj.localPosition().z; }, 3, 6},
      {"scale", [&] { return tweens.scale(obj, vec3(3.0f), 1); },
       [&] { return obj.localScale().y; }, 2, 3},
      {"rotate quat", [&] { return tweens.rotate(obj, axisRotation(90, kForward), 1); },
       [&] { return zAngle(obj.rotation()); }, 45, 90},
      {"rotate euler", [&] { return tweens.rotate(obj, vec3(0, 0, 60), 1); },
       [&] { return zAngle(obj.rotation()); }, 30, 60},
      {"rotate local", [&] { return tweens.rotateLocal(obj, vec3(0, 0, -40), 1); },
       [&] { return zAngle(obj.localRotation()); }, -20, -40},
      {"fill", [&] { return tweens.fillAmount(image, 0.8f, 1); },
       [&] { return image.fillAmount(); }, 0.4f, 0.8f},
      {"colour", [&] { return tweens.color(text, Color::rgba8(255, 0, 0, 255), 1); },
       [&] { return text.color().r; }, 0.5f, 1},
      {"fade", [&] { return tweens.fade(text, 0.0f, 1); }, [&] { return text.color().a; }, 0.5f, 0},
      {"value", [&] { return tweens.value(obj, 2, 4, 1, [&](float v) { valueSeen = v; }); },
       [&] { return valueSeen; }, 3, 4},
  };
  for (const Case& c : cases) {
    // The cases share one object. Without the reset a tween would begin where the one before ended
    // and miss its expected midpoint.
    obj.setLocalPosition(vec3(0.0f));
    obj.setLocalRotation(identityRotation());
    obj.setLocalScale(vec3(1.0f));
    image.setFillAmount(0.0f);
    text.setColor(Color::black());
    int completions = 0;
    TweenHandle h = c.start().ease(Ease::Linear).onComplete([&] { ++completions; });
    stepFor(0.5);
    EXPECT_NEAR(c.read(), c.mid, 1e-3f) << c.name;
    EXPECT_TRUE(h.isActive()) << c.name;
    stepFor(0.5);
    EXPECT_NEAR(c.read(), c.end, 1e-5f) << c.name;
    EXPECT_EQ(completions, 1) << c.name;
    EXPECT_FALSE(h.isActive()) << c.name;
  }
  EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweenTest, MoveTouchesOnlyItsAxisAndColourTweensOnlyChangeWhatTheyName) {
  SceneObject& obj = world.createObject("obj");
  obj.setPosition({1, 2, 3});
  // Both tweens write to one position vector, so a tween that wrote back a whole remembered vector
  // would undo the other.
  tweens.moveLocalX(obj, 5, 1);
  tweens.moveY(obj, 7, 1);  // two axes at once, neither overwriting the other
  Text& text = obj.addComponent<Text>();
  text.setColor(Color::rgba8(10, 20, 30, 255));
  tweens.fade(text, 0.0f, 1);
  stepFor(1.0);
  EXPECT_EQ(obj.position(), vec3(5, 7, 3));
  EXPECT_EQ(text.color(), Color::rgba8(10, 20, 30, 0));
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  SceneObject& obj = world.createObject("obj");
  tweens.moveLocalX(obj, 1, 1);
  stepFor(0.5);
  EXPECT_NEAR(obj.localPosition().x, 0.75f, 1e-4f);
}

TEST_F(TweenTest, OutSineAtAThird) {
  SceneObject& obj = world.createObject("obj");
  // The default OutQuad would give 1 - (2/3)^2 = 0.556 here, about -6.67, so -6 shows that the
  // easing set on the handle is used.
  tweens.moveZ(obj, -12, 1.2f).ease(Ease::OutSine);
  stepFor(0.4);  // a third: sin(pi/6) = 0.5
  EXPECT_NEAR(obj.position().z, -6.0f, 1e-3f);
}

TEST_F(TweenTest, DelayHoldsTheTweenAndTheStartValueIsReadAfterIt) {
  SceneObject& obj = world.createObject("obj");
  // The target is absolute, but the start is read once the delay is over: half way from 4 to 10 is
  // 7. A start read at creation would give 5.
  TweenHandle h = tweens.moveLocalX(obj, 10, 1).ease(Ease::Linear).delay(0.5f);
  stepFor(0.25);
  EXPECT_EQ(obj.localPosition().x, 0.0f);
  obj.setLocalPosition({4, 0, 0});  // moved during the delay: the tween starts from here
  stepFor(0.25);
  EXPECT_NEAR(obj.localPosition().x, 4.0f, 1e-4f);
  stepFor(0.5);
  EXPECT_NEAR(obj.localPosition().x, 7.0f, 1e-3f);
  stepFor(0.5);
  EXPECT_FLOAT_EQ(obj.localPosition().x, 10.0f);
  EXPECT_FALSE(h.isActive());
}

TEST_F(TweenTest, ATweenQueuedBehindAnotherStartsWhereTheFirstEnded) {
  SceneObject& obj = world.createObject("obj");
  tweens.scale(obj, vec3(2.0f), 1);
  // At 1 s the first tween has reached 2, so 1.5 s is half way from 2 to 4. A start read at
  // creation would give 2.5.
  tweens.scale(obj, vec3(4.0f), 1).delay(1.0f).ease(Ease::Linear);
  stepFor(1.5);
  EXPECT_NEAR(obj.localScale().x, 3.0f, 1e-3f);
}

TEST_F(TweenTest, RelativeTargetsAddToTheStartValue) {
  SceneObject& obj = world.createObject("obj");
  obj.setLocalPosition({1, 0, 0});
  obj.setLocalScale(vec3(2.0f));
  // The target becomes an offset: 1 + 2 = 3 here, and 2 + 0.5 = 2.5 for the scale.
  tweens.moveLocalX(obj, 2, 1).relative();
  tweens.scale(obj, vec3(0.5f), 1).relative();
  stepFor(1.0);
  EXPECT_FLOAT_EQ(obj.localPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(obj.localScale().z, 2.5f);
}

TEST_F(TweenTest, EndlessRestartLoopsStartOverFromTheStartValueAndNeverComplete) {
  SceneObject& obj = world.createObject("obj");
  obj.setLocalPosition({1, 0, 0});
  int completions = 0;
  // -1 loops without end. At 1.25 s the second round is a quarter done, from 1 towards 2 again,
  // and ten more rounds land on the same 1.25. Reading the start anew each round would leave x
  // standing at 2.
  tweens.moveLocalX(obj, 2, 1).ease(Ease::Linear).loops(-1).onComplete([&] { ++completions; });
  stepFor(1.25);
  EXPECT_NEAR(obj.localPosition().x, 1.25f, 1e-3f);
  stepFor(10.0);
  EXPECT_NEAR(obj.localPosition().x, 1.25f, 1e-3f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.count(), 1u);
}

TEST_F(TweenTest, FiniteLoopsCompleteOnceAfterTheLastLoop) {
  SceneObject& obj = world.createObject("obj");
  int completions = 0;
  // Three runs of 0.5 s: 0 to 1, back to 0, then to 1. At 1.25 s the third is still running, and
  // the single completion comes at 1.5 s.
  tweens.moveLocalX(obj, 1, 0.5f).ease(Ease::Linear).loops(3, LoopType::Yoyo).onComplete([&] {
    ++completions;
  });
  stepFor(0.75);  // second loop runs backwards
  EXPECT_NEAR(obj.localPosition().x, 0.5f, 1e-3f);
  stepFor(0.5);
  EXPECT_EQ(completions, 0);
  stepFor(0.25);
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(obj.localPosition().x, 1.0f);  // an odd count ends forwards
}

// The spinning ball: by (0, 0, -360) over 1 s, relative, linear, endless restart loops.
TEST_F(TweenTest, RelativeFullTurnGoesAllTheWayRoundAndRestarts) {
  SceneObject& ball = world.createObject("ball");
  ball.setEulerAnglesWorld({0, 0, 30});
  // FullTurn goes through the whole angle, 90 degrees per quarter second: from 30 to -60, -150,
  // -240 (read as 120) and -330 (read as 30), then over again from 30.
  tweens.rotate(ball, vec3(0, 0, -360), 1, RotateMode::FullTurn)
      .relative()
      .ease(Ease::Linear)
      .loops(-1);
  std::vector<float> seen;
  for (double t : {0.25, 0.25, 0.25, 0.25, 0.25}) {
    stepFor(t);
    seen.push_back(zAngle(ball.rotation()));
  }
  const float expected[] = {-60, -150, 120, 30, -60};  // 30 - 90, 30 - 180, ... then again
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 0.05f) << i;
}

TEST_F(TweenTest, ShortestRotationToAFullTurnDoesNotMove) {
  SceneObject& obj = world.createObject("obj");
  // Without FullTurn the tween takes the shortest way between two orientations. -360 ends in the
  // one it started from, so there is nothing to turn.
  tweens.rotate(obj, vec3(0, 0, -360), 1).relative().ease(Ease::Linear);
  stepFor(0.5);
  EXPECT_NEAR(zAngle(obj.rotation()), 0.0f, 0.05f);
}

TEST_F(TweenTest, CompletionCallbackSeesTheExactEndAndRunsInCreationOrder) {
  SceneObject& a = world.createObject("a");
  SceneObject& b = world.createObject("b");
  std::vector<std::string> order;
  // 0.7 s is no whole number of frames: the last step overshoots, and the end is still exact.
  tweens.moveLocalX(a, 3, 0.7f).onComplete([&] {
    EXPECT_EQ(a.localPosition().x, 3.0f);
    order.push_back("a");
  });
  // Both tweens last equally long, so the order of the callbacks shows the order of creation.
  tweens.moveLocalX(b, 3, 0.7f).onComplete([&] { order.push_back("b"); });
  stepFor(2.0);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

// The sweeping item: to 3, then to -3, then again, each from its completion callback.
TEST_F(TweenTest, CompletionCallbackCanChainTheNextTweenOnTheSameTarget) {
  SceneObject& carrier = world.createObject("carrier");
  int legs = 0;
  // A std::function, because the inner callback calls sweep by name. The callbacks run after
  // sweep() has returned, so what they hold by reference must be locals of the test, not of sweep.
  std::function<void()> sweep = [&] {
    tweens.moveLocalX(carrier, 3, 1.5f).ease(Ease::Linear).onComplete([&] {
      ++legs;
      tweens.moveLocalX(carrier, -3, 1.5f).ease(Ease::Linear).onComplete([&] {
        ++legs;
        sweep();
      });
    });
  };
  sweep();
  stepFor(1.5);
  EXPECT_EQ(carrier.localPosition().x, 3.0f);
  stepFor(0.75);
  // A full leg is 6 units in 90 frames, 0.067 per frame, so 0.1 allows for one frame of lag and
  // the later 0.15 for two.
  EXPECT_NEAR(carrier.localPosition().x, 0.0f, 0.1f);
  stepFor(0.75);
  EXPECT_NEAR(carrier.localPosition().x, -3.0f, 0.1f);
  stepFor(1.5);
  // Each leg starts on the frame after the one before ended, hence the widening tolerance.
  EXPECT_NEAR(carrier.localPosition().x, 3.0f, 0.15f);
  EXPECT_EQ(legs, 3);
  // The third leg's callback has already created the fourth, which is the one tween counted.
  EXPECT_EQ(tweens.countOf(carrier.id()), 1u);

  // A reset kills the sweep where it is, pending legs included.
  stepFor(0.5);
  float at = carrier.localPosition().x;
  // A killed tween does not run its completion callback, and the next leg is created there, so the
  // chain ends for good.
  tweens.killAll(carrier.id());
  stepFor(5.0);
  EXPECT_EQ(carrier.localPosition().x, at);
  EXPECT_EQ(legs, 3);
  EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweenTest, KillingStopsWhereItIsWithoutCompleting) {
  SceneObject& obj = world.createObject("obj");
  SceneObject& other = world.createObject("other");
  int completions = 0;
  TweenHandle a =
      tweens.moveLocalX(obj, 1, 1).ease(Ease::Linear).onComplete([&] { ++completions; });
  tweens.scale(obj, vec3(2.0f), 1).onComplete([&] { ++completions; });
  TweenHandle keep = tweens.moveLocalY(other, 1, 1);
  TweenHandle delayed = tweens.moveLocalZ(obj, 1, 1).delay(2.0f);
  stepFor(0.5);
  // a is killed singly, then obj's other tweens by id, including the one still in its delay. x
  // keeps the 0.5 it had reached, and the tween on other runs to its end.
  a.kill();
  EXPECT_FALSE(a.isActive());
  tweens.killAll(obj.id());
  EXPECT_FALSE(delayed.isActive());
  stepFor(1.0);
  EXPECT_NEAR(obj.localPosition().x, 0.5f, 1e-3f);
  EXPECT_EQ(obj.localPosition().z, 0.0f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(other.localPosition().y, 1.0f);
  EXPECT_FALSE(keep.isActive());
  a.ease(Ease::Linear).kill();  // a stale handle is harmless
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensQuietly) {
  SceneObject& obj = world.createObject("obj");
  Image& image = obj.addComponent<Image>();
  int completions = 0;
  tweens.moveLocalX(obj, 1, 1).onComplete([&] { ++completions; });
  tweens.fillAmount(image, 0.0f, 1).onComplete([&] { ++completions; });
  // Still waiting out its delay when obj is destroyed at 0.25 s, while the other two are already
  // running. None of the three may complete or stay in the manager.
  TweenHandle h = tweens.color(image, Color::black(), 1).delay(0.5f);
  stepFor(0.25);
  world.destroy(obj);
  stepFor(2.0);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(h.isActive());
  EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensAndTheirDelays) {
  SceneObject& obj = world.createObject("obj");
  tweens.moveLocalX(obj, 1, 1).ease(Ease::Linear);
  tweens.moveLocalY(obj, 1, 1).ease(Ease::Linear).delay(0.25f);
  stepFor(0.5);
  world.time().setTimeScale(0.0f);
  // x stands at 0.5 and y at 0.25, the half second less its delay. Both carry on from there once
  // the scale is 1 again.
  stepFor(3.0);
  EXPECT_NEAR(obj.localPosition().x, 0.5f, 1e-3f);
  EXPECT_NEAR(obj.localPosition().y, 0.25f, 1e-3f);
  world.time().setTimeScale(1.0f);
  stepFor(0.5);
  EXPECT_EQ(obj.localPosition().x, 1.0f);
  EXPECT_NEAR(obj.localPosition().y, 0.75f, 1e-3f);
}

TEST_F(TweenTest, PathMovesFromTheStartThroughEveryWaypointEvenlyByDistance) {
  SceneObject& obj = world.createObject("obj");
  obj.setPosition({0, 0, 0});
  // The path begins at the object's own position, so it is 2 + 6 = 8 units long. Half the time
  // covers 4 units, 2 along x and 2 along y. Equal time per waypoint would put it at (2, 0, 0)
  // instead.
  tweens.movePath(obj, {{2, 0, 0}, {2, 6, 0}}, 1.2f, PathShape::Linear).ease(Ease::Linear);
  stepFor(0.15);  // 1 of 8 units
  EXPECT_NEAR(glm::distance(obj.position(), vec3(1, 0, 0)), 0.0f, 1e-3f);
  stepFor(0.45);  // 4 of 8
  EXPECT_NEAR(glm::distance(obj.position(), vec3(2, 2, 0)), 0.0f, 1e-3f);
  stepFor(0.6);
  EXPECT_EQ(obj.position(), vec3(2, 6, 0));

  // A curved path passes through its waypoints too.
  tweens.movePath(obj, {{4, 6, 0}, {4, 8, 0}}, 1, PathShape::CatmullRom).ease(Ease::Linear);
  stepFor(0.5);
  EXPECT_NEAR(glm::distance(obj.position(), vec3(4, 6, 0)), 0.0f, 0.05f);
  stepFor(0.5);
  EXPECT_EQ(obj.position(), vec3(4, 8, 0));
}

TEST_F(TweenTest, AnAuthoredPathPlaysFromWhereItsObjectIsThen) {
  SceneObject& ball = world.createObject("Ball");
  PathTween& path = ball.addComponent<PathTween>();
  // With relative set these are offsets, both counted from the start and not from each other, so
  // the path ends 8 along z, not 12.
  path.waypoints = {{0, 0, 4}, {0, 0, 8}};
  path.relative = true;
  path.duration = 1.0f;
  path.ease = Ease::Linear;
  path.shape = PathShape::Linear;
  // Moved before play(), which is when the start is taken: from z 3, half of the 8 units gives 7.
  ball.setPosition({1, 2, 3});
  path.play();
  stepFor(0.5);
  EXPECT_TRUE(path.isPlaying());
  EXPECT_NEAR(glm::distance(ball.position(), vec3(1, 2, 7)), 0.0f, 1e-3f);
  // The new run takes z 7 as its start and ends at 15, not at the 11 the first run was heading
  // for.
  path.play();  // starts over, from here
  stepFor(1.0);
  EXPECT_EQ(ball.position(), vec3(1, 2, 15));
  EXPECT_FALSE(path.isPlaying());
}

}  // namespace
