// The component lifecycle and frame order the game relies on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/tween.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Probe components write tagged lifecycle steps into the vector this pointer names, and the tests
// compare that trace with the exact sequence they expect. The fixture points it at its own vector
// before a test and resets it to null afterwards, and steps its World in frames of 1/60 s.
// Callbacks on a Probe let a test change the scene from inside a start or frame step, which is
// where the order is easiest to get wrong. The tests at the end need no trace: they check which
// World is current and how services are looked up by type.
std::vector<std::string>* g_trace = nullptr;

// Writes each lifecycle step as "<tag>.<step>" to the trace.
class Probe : public Component {
 public:
  explicit Probe(std::string tag) : tag_(std::move(tag)) {}
  std::function<void()> onStartDo;
  std::function<void()> onFrameDo;
  int frames = 0;

  // A coroutine: it suspends at the wait, and the trace entry is written in whichever later frame
  // resumes it.
  Routine noteAfter(double seconds) {
    co_await waitSeconds(seconds);
    note("routine");
  }

 protected:
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override {
    // Noted before the callback runs, so whatever the callback causes stands after this step in
    // the trace.
    note("start");
    if (onStartDo) onStartDo();
  }
  void onFrame() override {
    ++frames;
    note("frame");
    if (onFrameDo) onFrameDo();
  }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

 private:
  // With no trace set the step is dropped. That covers Probes still alive when TearDown has run,
  // since the World is destroyed only with the fixture.
  void note(const char* step) {
    if (g_trace) g_trace->push_back(tag_ + "." + step);
  }
  std::string tag_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  void step() { world.step(1.0 / 60.0); }
  // Declared before the World and so destroyed after it.
  std::vector<std::string> trace;
  World world;
};

using Trace = std::vector<std::string>;

TEST_F(LifecycleTest, StepsRunInOrderOverAnObjectsLife) {
  SceneObject& obj = world.createObject("a");
  // Taken now because obj dangles once the World has destroyed it; the id can still be looked up.
  ObjectId id = obj.id();
  Probe& p = obj.addComponent<Probe>("a");
  EXPECT_EQ(trace, (Trace{"a.create", "a.enable"}));
  step();
  step();
  // Both changes take effect inside the calls, giving a disable and an enable at once. The
  // expected trace has no second start: a component starts once, however often it is enabled
  // again.
  obj.setActive(false);
  obj.setActive(true);
  world.destroy(obj);
  // destroy() only marks the object, so p may still be read here. The next step still runs its
  // third frame before disabling and destroying it.
  EXPECT_EQ(p.frames, 2);
  step();
  EXPECT_EQ(world.find(id), nullptr);  // destroyed at the end of this frame, after its frame step
  EXPECT_EQ(trace, (Trace{"a.create", "a.enable", "a.start", "a.frame", "a.frame", "a.disable",
                          "a.enable", "a.frame", "a.disable", "a.destroy"}));
}

TEST_F(LifecycleTest, SceneLoadCreatesEverythingBeforeAnyStart) {
  // The scene is a builder function that loadSceneNow() runs before it returns. Creation and
  // enabling follow the order in which components are added, parent before child here.
  world.scenes().registerScene({0, "s", [](World& w) {
                                  w.createObject("a").addComponent<Probe>("a");
                                  SceneObject& b = w.createObject("b");
                                  b.addComponent<Probe>("b");
                                  w.createObject("c", &b).addComponent<Probe>("c");
                                }});
  world.loadSceneNow(0);
  EXPECT_EQ(trace, (Trace{"a.create", "a.enable", "b.create", "b.enable", "c.create", "c.enable"}));
  trace.clear();
  step();
  // All three starts come before the first frame step, so a start may rely on the whole scene
  // existing, and no frame step meets a component that has not started.
  EXPECT_EQ(trace, (Trace{"a.start", "b.start", "c.start", "a.frame", "b.frame", "c.frame"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
  SceneObject& parent = world.createObject("parent");
  parent.setActive(false);
  // The child's own active flag is never touched. The parent alone holds it back, so even the
  // create step waits.
  SceneObject& child = world.createObject("child", &parent);
  child.addComponent<Probe>("c");
  step();
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.setActive(true);
  // Activating the parent runs the child's held-back steps inside the call; no frame is needed.
  EXPECT_EQ(trace, (Trace{"c.create", "c.enable"}));
}

TEST_F(LifecycleTest, ObjectActivatedInsideAFrameStepStartsAfterThatStepReturns) {
  SceneObject& later = world.createObject("later");
  later.setActive(false);
  later.addComponent<Probe>("l");
  SceneObject& driver = world.createObject("driver");
  Probe& d = driver.addComponent<Probe>("d");
  // Gets the driver's own start out of the way, so the cleared trace holds nothing but what the
  // activation causes.
  step();
  trace.clear();
  d.onFrameDo = [&] {
    later.setActive(true);
    trace.push_back("activated");
    d.onFrameDo = nullptr;
  };
  step();
  // Created and enabled inside the call; started only before its first frame step.
  EXPECT_EQ(trace, (Trace{"d.frame", "l.create", "l.enable", "activated"}));
  trace.clear();
  step();
  // Waiting starts run ahead of the frame steps, so l.start precedes even d.frame, although the
  // driver has been running for longer.
  EXPECT_EQ(trace, (Trace{"l.start", "d.frame", "l.frame"}));
}

TEST_F(LifecycleTest, ObjectActivatedByAStartStepStartsInTheSamePass) {
  SceneObject& later = world.createObject("later");
  later.setActive(false);
  later.addComponent<Probe>("l");
  Probe& first = world.createObject("first").addComponent<Probe>("f");
  first.onStartDo = [&] {
    later.setActive(true);
    trace.push_back("activated");
  };
  // Drops f.create and f.enable, which were written when the Probe was added.
  trace.clear();
  step();
  // The start pass also takes in components enabled while it runs, so l.start comes before the
  // first frame step. Frame steps then follow start order: f goes before l, although l's object
  // was created first.
  EXPECT_EQ(trace, (Trace{"f.start", "l.create", "l.enable", "activated", "l.start", "f.frame",
                          "l.frame"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledOrStarted) {
  SceneObject& obj = world.createObject("a");
  obj.setActive(false);
  Probe& p = obj.addComponent<Probe>("a");
  // Set while the object is inactive, before the create step has run. Activation then creates the
  // component but leaves out enable, and start waits for enable.
  p.setEnabled(false);
  obj.setActive(true);
  step();
  EXPECT_EQ(trace, (Trace{"a.create"}));
  p.setEnabled(true);
  step();
  EXPECT_EQ(trace, (Trace{"a.create", "a.enable", "a.start", "a.frame"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeSubtreeOnce) {
  SceneObject& root = world.createObject("root");
  SceneObject& mid = world.createObject("mid", &root);
  SceneObject& leaf = world.createObject("leaf", &mid);
  leaf.addComponent<Probe>("leaf");
  mid.setActive(false);
  // Drops the leaf's create and enable, and the disable that deactivating mid has just caused.
  trace.clear();
  root.setActive(false);  // leaf already inactive: nothing more
  EXPECT_TRUE(trace.empty());
  mid.setActive(true);  // still inactive through root
  EXPECT_TRUE(trace.empty());
  root.setActive(true);
  // Only now are all three levels active, and the leaf hears of it once, not once for each
  // ancestor that changed.
  EXPECT_EQ(trace, (Trace{"leaf.enable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameWithChildren) {
  SceneObject& root = world.createObject("root");
  SceneObject& child = world.createObject("child", &root);
  child.addComponent<Probe>("c");
  // Only the root is destroyed below, so this id shows whether the child goes with it.
  ObjectId childId = child.id();
  step();
  world.destroy(root);
  // Between the call and the end of the next step the subtree is still there and can be found.
  EXPECT_NE(world.find(childId), nullptr);
  step();
  EXPECT_EQ(world.find(childId), nullptr);
  EXPECT_EQ(trace.back(), "c.destroy");
}

// What falls due in one frame runs in a fixed order: frame steps, timed routines, delayed calls,
// tweens, and last the destruction of what was destroyed during the frame.
TEST_F(LifecycleTest, RoutinesRunBeforeDelayedCallsAndTweensBeforeDestructionInOneFrame) {
  SceneObject& holder = world.createObject("holder");
  Probe& p = holder.addComponent<Probe>("p");
  SceneObject& target = world.createObject("target");
  target.addComponent<Probe>("t");
  step();
  // All fall due in the third frame from here: 0.04 s lies between two and three steps.
  p.invoke("later", 0.04f, [this] { trace.push_back("delayed call"); });
  // The routine runs to its wait inside this call, so its 0.04 s count from the same moment as the
  // delayed call and the tween.
  p.startRoutine(p.noteAfter(0.04));
  world.tweens().moveLocalX(target, 1.0f, 0.04f).onComplete([this] { trace.push_back("tween"); });
  step();
  step();
  // Marked before the third step, yet the target still gets its frame step and its tween still
  // completes in that step, because destruction comes last.
  world.destroy(target);
  // Removes the two earlier steps, in which nothing was due, and leaves the third alone to
  // compare.
  trace.clear();
  step();
  EXPECT_EQ(trace, (Trace{"p.frame", "t.frame", "p.routine", "delayed call", "tween", "t.disable",
                          "t.destroy"}));
}

TEST_F(LifecycleTest, SceneLoadHappensAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  int built1 = 0;
  world.scenes().registerScene({0, "zero", [](World& w) { w.createObject("scene0 thing"); }});
  world.scenes().registerScene({1, "one", [&](World& w) {
                                  ++built1;
                                  w.createObject("scene1 thing");
                                }});
  world.loadSceneNow(0);
  // Keeper and driver are both created after scene 0 was loaded, and neither by its builder. Only
  // the one marked with dontDestroyOnLoad() outlives the change of scene.
  SceneObject& keeper = world.createObject("keeper");
  keeper.dontDestroyOnLoad();
  Probe& d = world.createObject("driver").addComponent<Probe>("d");
  d.onFrameDo = [&] {
    // Only a request: the driver finishes its frame step, and the switch follows at the end of the
    // same step.
    world.scenes().loadScene("one");
    d.onFrameDo = nullptr;
  };
  step();
  EXPECT_EQ(built1, 1);
  EXPECT_EQ(world.scenes().activeBuildIndex(), 1);
  EXPECT_EQ(world.scenes().activeName(), "one");
  // Looked up by name, since references to objects of the old scene are dead by now. The keeper
  // must be the same object as before, not a copy.
  EXPECT_EQ(world.findByName("scene0 thing"), nullptr);
  EXPECT_EQ(world.findByName("driver"), nullptr);
  EXPECT_NE(world.findByName("scene1 thing"), nullptr);
  EXPECT_EQ(world.findByName("keeper"), &keeper);
  EXPECT_EQ(trace, (Trace{"d.create", "d.enable", "d.start", "d.frame", "d.disable", "d.destroy"}));
}

TEST_F(LifecycleTest, PrefabCopiesAreBuiltWholeBeforeTheirCreationSteps) {
  Prefab prefab{"pair", [](World& w, SceneObject* parent) -> SceneObject& {
                  SceneObject& root = w.createObject("pair", parent);
                  root.addComponent<Probe>("root");
                  w.createObject("inner", &root).addComponent<Probe>("inner");
                  // Marks the end of the builder. The create steps must come after it, so a
                  // component in a prefab can already find the whole copy when it is created.
                  if (g_trace) g_trace->push_back("built");
                  return root;
                }};
  world.instantiate(prefab);
  EXPECT_EQ(trace, (Trace{"built", "root.create", "root.enable", "inner.create", "inner.enable"}));
  trace.clear();
  // The copy is built but left inactive, so its creation steps stay pending, as for an object that
  // was deactivated before its components were added.
  SceneObject& hidden = world.instantiate(prefab, nullptr, /*active=*/false);
  EXPECT_EQ(trace, (Trace{"built"}));
  EXPECT_FALSE(hidden.activeSelf());
}

TEST_F(LifecycleTest, FrameStepsFollowStartOrderAndSkipDisabledComponents) {
  Probe& a = world.createObject("a").addComponent<Probe>("a");
  Probe& b = world.createObject("b").addComponent<Probe>("b");
  step();
  trace.clear();
  // Runs in the middle of the frame pass, when b's turn is still to come. The disable is
  // immediate, and b is passed over in that same pass.
  a.onFrameDo = [&] { b.setEnabled(false); };
  step();
  EXPECT_EQ(trace, (Trace{"a.frame", "b.disable"}));
}

TEST_F(LifecycleTest, ActiveAndEnabledFollowsEveryWayTheObjectChanges) {
  SceneObject& root = world.createObject("root");
  SceneObject& parked = world.createObject("parked");
  parked.setActive(false);
  SceneObject& leaf = world.createObject("leaf", &root);
  Probe& p = leaf.addComponent<Probe>("leaf");
  Probe& late = parked.addComponent<Probe>("late");  // added to an inactive object
  // One change and whether the leaf should run after it. The text is printed if the check fails.
  struct Case {
    const char* change;
    std::function<void()> apply;
    bool leafRuns;
  };
  // The order matters: each change starts from the state the one before it left. Parked, for
  // instance, is activated in the fourth case and stays active, which the last check on late
  // relies on.
  const Case cases[] = {
      {"the parent deactivated", [&] { root.setActive(false); }, false},
      {"the parent active again", [&] { root.setActive(true); }, true},
      {"moved under an inactive object", [&] { leaf.setParent(&parked); }, false},
      {"that object activated", [&] { parked.setActive(true); }, true},
      {"moved back under an active one", [&] { leaf.setParent(&root); }, true},
      {"the object itself deactivated", [&] { leaf.setActive(false); }, false},
      {"active, component disabled",
       [&] {
         // Activated again first, so that the component's own flag is the only thing that stops
         // it.
         leaf.setActive(true);
         p.setEnabled(false);
       },
       false},
      {"enabled again", [&] { p.setEnabled(true); }, true},
  };
  EXPECT_FALSE(late.isActiveAndEnabled());
  for (const Case& c : cases) {
    c.apply();
    // Compares one step at a time, so the flag has to agree with whether a frame step really ran.
    const int framesBefore = p.frames;
    step();
    EXPECT_EQ(p.isActiveAndEnabled(), c.leafRuns) << c.change;
    EXPECT_EQ(p.frames - framesBefore, c.leafRuns ? 1 : 0) << c.change;
  }
  EXPECT_TRUE(late.isActiveAndEnabled());
}

TEST(WorldCurrent, TheNewestLiveWorldIsCurrent) {
  World outer;
  EXPECT_EQ(World::current(), &outer);
  {
    World inner;
    EXPECT_EQ(World::current(), &inner);
  }
  // The inner World's end makes the outer one current again.
  EXPECT_EQ(World::current(), &outer);
}

TEST(WorldCurrent, WorldsDestroyedOutOfOrderLeaveNoneDeadCurrent) {
  auto a = std::make_unique<World>();
  auto b = std::make_unique<World>();
  auto c = std::make_unique<World>();
  a.reset();  // the oldest goes first
  // Losing an older World must not disturb the newest one.
  EXPECT_EQ(World::current(), c.get());
  c.reset();  // the newest
  // Falls back to the newest World still alive; a, already gone, must not come up again later.
  EXPECT_EQ(World::current(), b.get());
  b.reset();
  EXPECT_EQ(World::current(), nullptr);

  auto d = std::make_unique<World>();
  auto e = std::make_unique<World>();
  auto f = std::make_unique<World>();
  e.reset();  // one in the middle
  // With e gone, the end of f has to reach past it to d.
  f.reset();
  EXPECT_EQ(World::current(), d.get());
}

}  // namespace

namespace {

// Empty on purpose: a service is looked up by its type alone, so two distinct types are enough.
struct MusicService {};
struct AdService {};

TEST(AppServices, AServiceIsFoundByItsKindUntilItWithdraws) {
  engine::World world;
  MusicService first, second;
  AdService ads;
  EXPECT_EQ(world.appServices().find<MusicService>(), nullptr);
  world.appServices().provide(first);
  world.appServices().provide(ads);
  EXPECT_EQ(world.appServices().find<MusicService>(), &first);
  EXPECT_EQ(world.appServices().find<AdService>(), &ads);
  // Withdrawing goes by the object, not just by its type: second has the same type as first but
  // another address.
  world.appServices().withdraw(second);  // a copy that was never offered leaves the first
  EXPECT_EQ(world.appServices().find<MusicService>(), &first);
  world.appServices().withdraw(first);
  EXPECT_EQ(world.appServices().find<MusicService>(), nullptr);
  EXPECT_EQ(world.appServices().find<AdService>(), &ads);
}

}  // namespace
