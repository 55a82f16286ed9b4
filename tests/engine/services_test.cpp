// Object pools, the seeded random draws and the virtual audio clock.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Checks object pools, seeded random draws and an audio position that advances with the clock.
// Counter sits on pooled objects and tallies its callbacks, which tells an object switched on
// again from one started anew. The reuse test and the audio tests move time on with world.step in
// frames of 1/60 s, while the random tests need no World.
class Counter : public Component {
 public:
  int enables = 0;
  int starts = 0;

 protected:
  void onEnable() override { ++enables; }
  void onStart() override { ++starts; }
};

TEST(ObjectPool, HandsOutActivatedObjectsAndReusesReturnedOnes) {
  World world;
  SceneObject& holder = world.createObject("pool");
  Prefab group{"group", [](World& w, SceneObject* parent) -> SceneObject& {
                 SceneObject& g = w.createObject("group", parent);
                 g.addComponent<Counter>();
                 return g;
               }};
  // Two objects are built at once under holder and left inactive. Their Counter does not count as
  // created yet, although addComponent has run.
  world.pools().createPool("array1", group, 2, &holder);
  EXPECT_EQ(world.pools().size("array1"), 2);
  EXPECT_EQ(holder.childCount(), 2u);
  EXPECT_FALSE(holder.child(0)->activeSelf());
  EXPECT_FALSE(holder.child(0)->getComponent<Counter>()->created());

  SceneObject& a = world.pools().spawn("array1", {0, 0, 15}, identityRotation());
  EXPECT_TRUE(a.activeInHierarchy());
  EXPECT_EQ(a.position(), vec3(0, 0, 15));
  SceneObject& b = world.pools().spawn("array1", {0, 0, 30}, identityRotation());
  SceneObject& c = world.pools().spawn("array1", {0, 0, 45}, identityRotation());  // grows
  EXPECT_EQ(world.pools().size("array1"), 3);
  EXPECT_EQ(world.pools().inUse("array1"), 3);
  world.step(1.0 / 60);
  // With b and c still out, a is the one free object, so the next spawn must return the same
  // address.
  world.pools().despawn(a);
  EXPECT_FALSE(a.activeSelf());
  SceneObject& again = world.pools().spawn("array1", {0, 0, 60}, identityRotation());
  EXPECT_EQ(&again, &a);
  world.step(1.0 / 60);
  auto* counter = a.getComponent<Counter>();
  EXPECT_EQ(counter->enables, 2);
  EXPECT_EQ(counter->starts, 1);  // started once in its life
  (void)b;
  (void)c;
}

TEST(ObjectPool, PoolsGoWithTheirScene) {
  World world;
  Prefab thing{"thing", [](World& w, SceneObject* parent) -> SceneObject& {
                 return w.createObject("thing", parent);
               }};
  // The pool is made while scene 2 is being built, which ties it to that scene. The lambda holds
  // thing by reference, so thing must still exist when the scene loads.
  world.scenes().registerScene({2, "run", [&](World& w) {
                                  w.pools().createPool("array1", thing, 1, &w.createObject("p"));
                                }});
  world.scenes().registerScene({1, "menu", [](World&) {}});
  world.loadSceneNow(2);
  EXPECT_TRUE(world.pools().hasPool("array1"));
  world.loadSceneNow(1);
  EXPECT_FALSE(world.pools().hasPool("array1"));
}

TEST(Random, IntegerDrawsFollowTheBoundRules) {
  Random r(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    // The lower bound can come up and the upper cannot, which leaves five values, 5 to 9.
    int v = r.range(5, 10);
    ASSERT_GE(v, 5);
    ASSERT_LE(v, 9);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(r.range(28, 28), 28);
  for (int i = 0; i < 500; ++i) {
    // The first bound stays included and the second excluded even when reversed: 28, 27 or 26, but
    // not 25.
    int v = r.range(28, 25);  // reversed: between the bounds
    ASSERT_GE(v, 26);
    ASSERT_LE(v, 28);
  }
  for (int i = 0; i < 500; ++i) ASSERT_EQ(r.range(0, 1), 0);
}

TEST(Random, FloatDrawsStayBetweenBothBoundsInEitherOrder) {
  Random r(7);
  for (int i = 0; i < 2000; ++i) {
    float a = r.range(-3.5f, 1.0f);
    // Float arguments pick an overload where both bounds are allowed results.
    ASSERT_GE(a, -3.5f);
    ASSERT_LE(a, 1.0f);
    float b = r.range(3.5f, 1.0f);
    ASSERT_GE(b, 1.0f);
    ASSERT_LE(b, 3.5f);
  }
  EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
}

TEST(Random, TheSameSeedRepeatsTheSameDraws) {
  Random a(123), b(123), c(124);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.range(0, 1000);
    EXPECT_EQ(x, b.range(0, 1000));
    // Gathered over 100 draws, since two different seeds may agree on a single one.
    differs |= x != c.range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

// Gives each test a new world with one source playing a 2 s clip. world must stay declared above
// source, whose initializer uses it.
class VirtualAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "song";
    clip->length = 2.0;
    source.setClip(clip);
  }
  void seconds(double s) {
    // Adding 0.5 rounds to the nearest frame, so a product just short of 150 still gives 150
    // steps.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) world.step(1.0 / 60);
  }
  World world;
  AudioSource& source = world.createObject("music").addComponent<AudioSource>();
};

TEST_F(VirtualAudio, PositionAdvancesWithRealTimeWhilePlaying) {
  seconds(0.5);
  EXPECT_EQ(source.time(), 0.0);
  source.play();
  world.time().setTimeScale(0.0f);  // real time still moves the song
  seconds(1.0);
  EXPECT_NEAR(source.time(), 1.0, 1e-9);
  source.pause();
  seconds(0.5);
  EXPECT_NEAR(source.time(), 1.0, 1e-9);
  source.play();  // resumes after a pause
  seconds(0.5);
  EXPECT_NEAR(source.time(), 1.5, 1e-9);
}

TEST_F(VirtualAudio, StopsAtTheEndUnlessLoopingAndSeeksBeforePlay) {
  source.play();
  seconds(2.5);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0);
  source.setLoop(true);
  source.play();
  seconds(2.5);
  EXPECT_TRUE(source.isPlaying());
  // 2.5 s into a 2 s loop is 0.5 s into the second round.
  EXPECT_NEAR(source.time(), 0.5, 1e-9);
  source.stop();
  // A position set while stopped is where the next play begins.
  source.setTime(1.25);
  source.play();
  EXPECT_NEAR(source.time(), 1.25, 1e-9);
  source.play();  // while playing: from the start again
  EXPECT_EQ(source.time(), 0.0);
}

}  // namespace
