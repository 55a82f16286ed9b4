// Hierarchy and transforms: child order, sibling moves, world/local positions and rotations, and
// the kept world transforms staying exactly what the parent chain gives after every kind of change.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/world.h"

using namespace engine;

namespace {

// Checks the parent/child tree of a World and the transforms that follow from it. Most tests build
// a small tree, move things and compare with hand-worked numbers through expectNear, which allows
// 1e-4 per axis for rounding. One test works differently: chainMatrix, chainRotation and
// chainScale recompute world values from the local values up the parent chain, and
// expectSameAsChain demands exact equality with the engine's answers after a series of changes.
void expectNear(vec3 a, vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The order goes a b c, then c a b, then a b c again, and moving a to index 1 gives b a c. An
// index past the last child gives null.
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
  // Scale comes before the turn: (1, 0, 0) doubles to (2, 0, 0), turns to (0, 0, -2), and added to
  // (0, 0, 10) gives (0, 0, 8).
  player.setLocalPosition({1, 0, 0});
  expectNear(runner.forward(), {1, 0, 0});
  expectNear(player.position(), {0, 0, 8});  // local +x is world -z after the turn
  // The way back: the offset (4, 0, 0) is unturned to (0, 0, 4), then divided by the scale 2.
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
  // The world place is (3.27, -0.5, 45), so under holder the local position must become (3.27,
  // -0.5, -55).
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

// The world transform composed from the root on every call, with no state kept.
glm::mat4 chainMatrix(const SceneObject& o) {
  // Read right to left: scale, then turn, then move. In another order the offset itself would be
  // scaled or turned.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), o.localPosition()) *
                    glm::mat4_cast(o.localRotation()) * glm::scale(glm::mat4(1.0f), o.localScale());
  return o.parent() ? chainMatrix(*o.parent()) * local : local;
}
quat chainRotation(const SceneObject& o) {
  // A product is normalized at each level, but a root's own rotation is returned as it is. The
  // result is compared with ==, so changing this can alter the last bits and fail the test.
  return o.parent() ? glm::normalize(chainRotation(*o.parent()) * o.localRotation())
                    : o.localRotation();
}
vec3 chainScale(const SceneObject& o) {
  // Multiplies axis by axis and ignores the turns between levels, so with uneven scales it need
  // not match the scale held in chainMatrix.
  return o.parent() ? chainScale(*o.parent()) * o.localScale() : o.localScale();
}

// Bit for bit: keeping the world transform must not change a single rounding.
void expectSameAsChain(const SceneObject& o, const std::string& after) {
  SCOPED_TRACE(o.name() + " after " + after);
  const glm::mat4 m = chainMatrix(o);
  const glm::mat4 parent = o.parent() ? chainMatrix(*o.parent()) : glm::mat4(1.0f);
  const vec3 point(0.3f, -1.7f, 2.9f);
  EXPECT_TRUE(o.localToWorld() == m);
  EXPECT_TRUE(o.worldToLocal() == glm::inverse(m));
  // With == the expected value has to be worked out in the engine's own steps, since an equal
  // formula in another order may round differently.
  EXPECT_TRUE(o.position() ==
              (o.parent() ? vec3(parent * vec4(o.localPosition(), 1.0f)) : o.localPosition()));
  EXPECT_TRUE(o.rotation() == chainRotation(o));
  EXPECT_TRUE(o.lossyScale() == chainScale(o));
  EXPECT_TRUE(o.transformPoint(point) == vec3(m * vec4(point, 1.0f)));
  EXPECT_TRUE(o.inverseTransformPoint(point) == vec3(glm::inverse(m) * vec4(point, 1.0f)));
}

TEST(SceneObject, KeptWorldTransformsFollowEveryChange) {
  World world;
  // root > a > b > c > d, and root > e > f; turned and unevenly scaled at several levels.
  SceneObject& root = world.createObject("root");
  SceneObject& a = world.createObject("a", &root);
  SceneObject& b = world.createObject("b", &a);
  SceneObject& c = world.createObject("c", &b);
  SceneObject& d = world.createObject("d", &c);
  SceneObject& e = world.createObject("e", &root);
  SceneObject& f = world.createObject("f", &e);
  root.setLocalEulerAngles({0, 30, 0});
  root.setLocalScale({2, 1, 0.5f});
  a.setLocalPosition({1, 2, 3});
  b.setLocalEulerAngles({15, 0, 40});
  c.setLocalScale({1, 3, 1});
  d.setLocalPosition({0, 0, 4});
  e.setLocalPosition({-2, 0, 7});
  f.setLocalEulerAngles({0, 0, 90});
  SceneObject* all[] = {&root, &a, &b, &c, &d, &e, &f};

  struct Change {
    std::string name;
    std::function<void()> apply;
  };
  // The changes build on each other, with no reset between them. Near the end c, with d below it,
  // goes from b to f and then to root, so b has no children left when it becomes a root itself.
  const Change changes[] = {
      {"moving the root",
       [&] {
         root.setLocalPosition({5, 0, -1});
       }},
      {"turning a middle object",
       [&] {
         b.setLocalRotation(eulerRotation({0, 70, 10}));
       }},
      {"scaling a middle object unevenly",
       [&] {
         a.setLocalScale({1, 0.25f, 4});
       }},
      {"Euler angles deep down",
       [&] {
         c.setLocalEulerAngles({5, 5, 5});
       }},
      {"a world position deep down",
       [&] {
         d.setPosition({3, 3, 3});
       }},
      {"a world rotation",
       [&] {
         b.setRotation(eulerRotation({90, 0, 0}));
       }},
      {"translating along own axes",
       [&] {
         c.translate({0, 1, 1});
       }},
      {"translating along world axes",
       [&] {
         c.translate({1, 0, 0}, Space::World);
       }},
      {"rotating about own axes",
       [&] {
         a.rotate({0, 45, 0});
       }},
      {"rotating about world axes",
       [&] {
         a.rotate({10, 0, 0}, Space::World);
       }},
      {"looking at a point",
       [&] {
         e.lookAt({0, 10, 0});
       }},
      {"the parent moving, then its child",
       [&] {
         // Reading c between the two moves means its own move must replace a world position that
         // was only just worked out.
         b.setLocalPosition({0, -1, 2});
         (void)c.position();
         c.setLocalPosition({1, 1, 1});
       }},
      {"a child moving, then its parent",
       [&] {
         d.setLocalPosition({2, 0, 0});
         (void)d.position();
         c.setLocalPosition({0, 0, 1});
       }},
      {"reparenting keeping the world place", [&] { c.setParent(&f); }},
      {"reparenting keeping the local place", [&] { c.setParent(&root, false); }},
      {"becoming a root", [&] { b.setParent(nullptr); }},
      {"a root becoming a child again", [&] { b.setParent(&e); }},
  };
  for (SceneObject* o : all) expectSameAsChain(*o, "set-up");
  for (const Change& change : changes) {
    change.apply();
    // All seven are compared, because a change must reach the descendants and leave the other
    // objects right.
    for (SceneObject* o : all) expectSameAsChain(*o, change.name);
  }
}

TEST(SceneObject, ReparentingUnderATurnedScaledParentKeepsTheWorldPlace) {
  World world;
  SceneObject& from = world.createObject("from");
  from.setLocalEulerAngles({0, 0, 30});
  from.setLocalPosition({1, 1, 1});
  SceneObject& to = world.createObject("to");
  to.setLocalEulerAngles({0, 90, 0});
  // An even scale lets item keep its world size (1, 0.5, 3) as a local scale of (0.5, 0.25, 1.5).
  // An uneven one on a turned parent could need shear, which a local scale cannot express.
  to.setLocalScale({2, 2, 2});
  to.setLocalPosition({0, 0, 10});
  SceneObject& item = world.createObject("item", &from);
  item.setLocalPosition({0, 2, 0});
  item.setLocalScale({1, 0.5f, 3});
  SceneObject& mark = world.createObject("mark", &item);
  mark.setLocalPosition({0, 0, 1});

  const vec3 place = item.position();
  const quat turn = item.rotation();
  const vec3 size = item.lossyScale();
  const vec3 markPlace = mark.position();
  item.setParent(&to);
  expectNear(item.position(), place);
  // q and -q are the same turn, hence the absolute value of the dot product.
  EXPECT_NEAR(std::abs(glm::dot(item.rotation(), turn)), 1.0f, 1e-5f);
  expectNear(item.lossyScale(), size);
  expectNear(mark.position(), markPlace);  // the child comes along
  // Moved on afterwards, it moves in its new parent's axes (local +x is world -z there).
  item.setLocalPosition(item.localPosition() + vec3(1, 0, 0));
  // The new parent's scale doubles the one local unit, hence 2.
  expectNear(item.position(), place + vec3(0, 0, -2));
}

TEST(SceneObject, ActiveInHierarchyNeedsEveryAncestor) {
  World world;
  SceneObject& p = world.createObject("p");
  SceneObject& c = world.createObject("c", &p);
  // The parent's switch leaves the child's own flag alone, so switching the parent on again is
  // enough to bring c back.
  p.setActive(false);
  EXPECT_TRUE(c.activeSelf());
  EXPECT_FALSE(c.activeInHierarchy());
  p.setActive(true);
  EXPECT_TRUE(c.activeInHierarchy());
}

TEST(TransformMath, EulerAnglesRoundTrip) {
  for (vec3 e : {vec3(0, 0, 0), vec3(10, 20, 30), vec3(0, 270, 0), vec3(350, 0, 45)}) {
    vec3 back = eulerAngles(eulerRotation(e));
    // Rotations are compared, not angles, because one turn has many Euler forms: 350 and -10
    // degrees about an axis are the same.
    quat a = eulerRotation(e), b = eulerRotation(back);
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << e.x << " " << e.y << " " << e.z;
  }
  expectNear(eulerRotation({0, 0, 90}) * kRight, {0, 1, 0});
  expectNear(lookRotation({0, 0, 0}) * kForward, kForward);  // degenerate: identity
}

}  // namespace
