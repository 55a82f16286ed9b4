// The run scene at different window shapes: steered to either end of its reach, and revived by a
// continue where it died there, the character stands on the road, its ground ring inside the
// road's surface, and whole on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/camera.h"
#include "engine/renderer.h"
#include "run/run_scene_fixture.h"
#include "run/track/spawn_object.h"

namespace {

using engine::vec3;

// The farthest a mesh reaches from its object's origin across x (and, for a ring, its radius).
float reachAcross(const engine::SceneObject& o) {
  const auto* renderer = o.getComponent<engine::MeshRenderer>();
  float most = 0.0f;
  if (renderer && renderer->mesh)
    for (vec3 p : renderer->mesh->positions) most = std::max(most, std::fabs(p.x));
  return most * o.lossyScale().x;
}

struct Shape {
  const char* name;
  int width, height;
  friend std::ostream& operator<<(std::ostream& os, const Shape& s) { return os << s.name; }
};

class RunSceneFramingTest : public test_support::RunSceneTest,
                            public ::testing::WithParamInterface<Shape> {
 protected:
  // The character at its place now: its ground ring inside the road, with room to spare, and
  // the ring and the top of its head inside the view.
  void expectOnTheRoadAndOnScreen() {
    ControlMain& main = controller();
    const engine::SceneObject& character = *main.character;
    const engine::SceneObject& ring = *main.decorations.normalLook;  // round its feet
    ASSERT_TRUE(ring.activeSelf());
    const float radius = reachAcross(ring);
    const float road = reachAcross(*run().trackBuilder.groundTiles()[0].tile);
    const vec3 feet = character.position();
    EXPECT_LE(std::fabs(feet.x), main.lateralReach + 1e-4f);
    EXPECT_LE(std::fabs(feet.x) + radius, road - 0.3f) << "the ring reaches past the road";

    const engine::Camera* lens = engine::Camera::main(world);
    ASSERT_NE(lens, nullptr);
    const vec3 head = feet + vec3(0.0f, 1.65f * character.lossyScale().y / 49.0f, 0.0f);
    for (vec3 p : {feet, head})
      for (float side : {-radius, radius}) {
        const vec3 v = lens->worldToViewportPoint(p + vec3(side, 0.0f, 0.0f));
        EXPECT_GT(v.x, 0.0f) << "cut off on the left";
        EXPECT_LT(v.x, 1.0f) << "cut off on the right";
        EXPECT_GT(v.y, 0.0f);
        EXPECT_LT(v.y, 1.0f);
      }
  }
  // A drag across the whole screen: far past the edge of the reach.
  void steerToTheEnd(float direction) {
    controller().Move(direction * static_cast<float>(world.screen().width));
  }
};

TEST_P(RunSceneFramingTest, TheCharacterStaysOnTheRoadAndOnScreenAtBothEndsAndAfterAContinue) {
  world.screen() = {GetParam().width, GetParam().height};
  tapToPlay();
  ControlMain& main = controller();
  for (float end : {1.0f, -1.0f}) {
    SCOPED_TRACE(end > 0.0f ? "right" : "left");
    steerToTheEnd(end);
    EXPECT_FLOAT_EQ(main.lateralPosition(), end * main.lateralReach);
    seconds(0.4);
    expectOnTheRoadAndOnScreen();
  }
  steerToTheEnd(1.0f);
  seconds(0.4);
  main.MainDie();
  seconds(3.5);
  main.ReadyRevival();
  main.Revival();
  seconds(0.4);
  SCOPED_TRACE("revived");
  expectOnTheRoadAndOnScreen();
}

INSTANTIATE_TEST_SUITE_P(Shapes, RunSceneFramingTest,
                         ::testing::Values(Shape{"Phone", 1080, 1920}, Shape{"Portrait", 540, 960},
                                           Shape{"Landscape", 1280, 720},
                                           Shape{"VeryNarrow", 360, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
