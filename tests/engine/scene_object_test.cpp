// Hierarchy and transforms: child order, sibling moves, world/local positions and rotations.
#include <gtest/gtest.h>

#include "engine/world.h"

using namespace engine;

namespace {

void expectNear(vec3 a, vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(SceneObject, ChildOrderAndSiblingMoves) {
  World world;
  SceneObject& p = world.createObject("p");
  SceneObject& a = world.createObject("a", &p);
  SceneObject& b = world.createObject("b", &p);
  SceneObject& c = world.createObject("c", &p);
  EXPECT_EQ(p.child(1), &b);
  EXPECT_EQ(p.child(3), nullptr);
  c.setAsFirstSibling();
  EXPECT_EQ(p.children(), (std::vector<SceneObject*>{&c, &a, &b}));
  c.setAsLastSibling();
  a.setSiblingIndex(1);
  EXPECT_EQ(p.children(), (std::vector<SceneObject*>{&b, &a, &c}));
  EXPECT_EQ(a.siblingIndex(), 1);
  EXPECT_EQ(p.findChild("c"), &c);
}

TEST(SceneObject, WorldTransformFollowsTheParentChain) {
  World world;
  SceneObject& runner = world.createObject("runner");
  runner.setPosition({0, 0, 10});
  runner.setLocalScale({2, 2, 2});
  runner.setLocalEulerAngles({0, 90, 0});  // forward turns to +x
  SceneObject& player = world.createObject("player", &runner);
  player.setLocalPosition({1, 0, 0});
  expectNear(runner.forward(), {1, 0, 0});
  expectNear(player.position(), {0, 0, 8});  // local +x is world -z after the turn
  player.setPosition({4, 0, 10});
  expectNear(player.localPosition(), {0, 0, 2});
  expectNear(runner.inverseTransformPoint(player.position()), player.localPosition());
}

TEST(SceneObject, ReparentingKeepsTheWorldPlaceUnlessAskedNotTo) {
  World world;
  SceneObject& a = world.createObject("a");
  a.setPosition({5, 0, 0});
  SceneObject& holder = world.createObject("holder");
  holder.setPosition({0, 0, 100});
  SceneObject& goal = world.createObject("goal", &a);
  goal.setLocalPosition({-1.73f, -0.5f, 45});
  vec3 before = goal.position();
  goal.setParent(&holder);
  expectNear(goal.position(), before);
  EXPECT_EQ(holder.child(0), &goal);
  EXPECT_EQ(a.childCount(), 0u);
  vec3 local = goal.localPosition();
  goal.setParent(&a, /*keepWorldPosition=*/false);
  expectNear(goal.localPosition(), local);
  expectNear(goal.position(), local + vec3(5, 0, 0));
}

TEST(SceneObject, TranslateMovesAlongOwnAxesAndLookAtFacesTheTarget) {
  World world;
  SceneObject& o = world.createObject("o");
  o.translate({0, 0, 1.5f});
  expectNear(o.position(), {0, 0, 1.5f});
  o.lookAt({10, 0, 1.5f});
  expectNear(o.forward(), {1, 0, 0});
  o.translate({0, 0, 1});
  expectNear(o.position(), {1, 0, 1.5f});
  expectNear(o.up(), {0, 1, 0});
}

TEST(SceneObject, ActiveInHierarchyNeedsEveryAncestor) {
  World world;
  SceneObject& p = world.createObject("p");
  SceneObject& c = world.createObject("c", &p);
  p.setActive(false);
  EXPECT_TRUE(c.activeSelf());
  EXPECT_FALSE(c.activeInHierarchy());
  p.setActive(true);
  EXPECT_TRUE(c.activeInHierarchy());
}

TEST(TransformMath, EulerAnglesRoundTrip) {
  for (vec3 e : {vec3(0, 0, 0), vec3(10, 20, 30), vec3(0, 270, 0), vec3(350, 0, 45)}) {
    vec3 back = eulerAngles(eulerRotation(e));
    quat a = eulerRotation(e), b = eulerRotation(back);
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << e.x << " " << e.y << " " << e.z;
  }
  expectNear(eulerRotation({0, 0, 90}) * kRight, {0, 1, 0});
  expectNear(lookRotation({0, 0, 0}) * kForward, kForward);  // degenerate: identity
}

}  // namespace
