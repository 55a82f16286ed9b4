// The framing of the character's reach: at every window shape the character stays whole on
// screen at either end of its reach and right after the quickest steer; a window wide enough
// keeps the camera still on the centre line, a narrower one follows sideways, and one too narrow
// for the largest follow also steps back. Before the camera follows (the intro) it is left alone.
#include "run/camera/runner_framing.h"

#include <algorithm>
#include <ostream>

#include "engine/camera.h"
#include "engine/follow_camera.h"
#include "run/camera/lock_camera_y.h"
#include "support/widget_fixture.h"

namespace {

using engine::vec3;

// The run scene's camera and character, with the character's units at 1/49 of the world's.
class RunnerFramingTest : public WidgetTest {
 protected:
  static constexpr float kModel = 1.0f / 49.0f;

  void SetUp() override {
    camera.setPosition({0.0f, 7.0f, -9.0f});
    camera.setLocalEulerAngles({18.0f, 0.0f, 0.0f});
    follow.offset = {0.0f, 6.0f, -9.0f};
    follow.damping = {0.3f, 0.5f, 0.0f};
    camera.addComponent<LockCameraY>().height = 7.0f;
    framing.character = &character;
    framing.reach = 3.5f;
    framing.halfWidth = 0.6f * kModel;
    framing.height = 1.65f * kModel;
    character.setLocalScale(vec3(49.0f));
    target.setLocalPosition({0.0f, 1.0f, 0.0f});
  }
  void shape(int width, int height) { world.screen() = {width, height}; }
  void steerTo(float x) { character.setLocalPosition({x, 0.0f, 0.0f}); }
  // How far inside the view's sides the character's whole width is, at its feet and its top, in
  // shares of the view's width (negative: cut off).
  float insideTheView() const {
    const float scale = character.lossyScale().x;
    const vec3 feet = character.position();
    const vec3 side(framing.halfWidth * scale, 0.0f, 0.0f);
    const vec3 top(0.0f, framing.height * scale, 0.0f);
    float inside = 1.0f;
    for (vec3 p : {feet - side, feet + side, feet + top - side, feet + top + side}) {
      const vec3 v = lens.worldToViewportPoint(p);
      inside = std::min({inside, v.x, 1.0f - v.x});
      EXPECT_GT(v.y, 0.0f);
      EXPECT_LT(v.y, 1.0f);
    }
    return inside;
  }

  engine::SceneObject& camera = world.createObject("camera");
  engine::Camera& lens = camera.addComponent<engine::Camera>();
  engine::FollowCamera& follow = camera.addComponent<engine::FollowCamera>();
  engine::SceneObject& runner = world.createObject("runner");
  engine::SceneObject& character = world.createObject("character", &runner);
  engine::SceneObject& target = world.createObject("target", &runner);
  RunnerFraming& framing = camera.addComponent<RunnerFraming>();
};

struct Shape {
  const char* name;
  int width, height;
  bool follows;    // the camera moves sideways after the character
  bool stepsBack;  // and steps back along its view
  friend std::ostream& operator<<(std::ostream& os, const Shape& s) { return os << s.name; }
};

const Shape kShapes[] = {
    {"Portrait", 540, 960, true, false},    {"Phone", 1080, 1920, true, false},
    {"Landscape", 1280, 720, false, false}, {"Square", 800, 800, false, false},
    {"VeryNarrow", 360, 1000, true, true},  {"Sliver", 150, 1000, true, true},
    {"VeryWide", 2400, 500, false, false},
};

class RunnerFramingShapeTest : public RunnerFramingTest,
                               public ::testing::WithParamInterface<Shape> {};

TEST_P(RunnerFramingShapeTest, BothEndsOfTheReachStayWholeOnScreen) {
  const Shape& s = GetParam();
  shape(s.width, s.height);
  follow.setFollow(&target);
  for (float scale : {49.0f, 70.0f}) {  // as it runs, and grown in fever
    character.setLocalScale(vec3(scale));
    for (float end : {-1.0f, 1.0f, -1.0f}) {
      SCOPED_TRACE("scale " + std::to_string(scale) + " at " + std::to_string(end));
      steerTo(end * framing.reach);
      frames(1);  // the quickest steer: across the whole reach in one frame
      EXPECT_GE(insideTheView(), 0.0f);
      seconds(1.0);
      EXPECT_GT(insideTheView(), 0.02f);
      EXPECT_EQ(camera.position().x != 0.0f, s.follows) << "at x " << camera.position().x;
      EXPECT_EQ(camera.position().z < -9.0f - 1e-3f, s.stepsBack) << "at z " << camera.position().z;
    }
  }
  steerTo(0.0f);
  seconds(1.0);
  EXPECT_NEAR(camera.position().x, 0.0f, 1e-3f) << "back on the centre line";
}

INSTANTIATE_TEST_SUITE_P(Shapes, RunnerFramingShapeTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerFramingTest, FollowsSidewaysSmoothlyAndOnlyAsFarAsTheWindowNeeds) {
  shape(540, 960);
  follow.setFollow(&target);
  seconds(0.5);
  EXPECT_NEAR(camera.position().x, 0.0f, 1e-4f);
  steerTo(2.0f);  // a step that leaves the character well on screen
  frames(1);
  const float first = camera.position().x;
  seconds(1.0);
  const float settled = camera.position().x;
  EXPECT_GT(settled, 2.0f * first) << "catches up over frames, not at once";
  const float share = framing.framingFor(follow.state()).share;
  EXPECT_GT(share, 0.0f);
  EXPECT_LT(share, framing.largestShare) << "follows as little as the window needs";
  EXPECT_NEAR(settled, share * 2.0f, 1e-3f);

  shape(360, 1000);  // the window is made narrower: the camera follows further
  seconds(1.0);
  EXPECT_GT(camera.position().x, settled);
}

TEST_F(RunnerFramingTest, BeforeTheCameraFollowsItIsLeftWhereTheIntroPutsIt) {
  shape(360, 1000);
  steerTo(3.5f);
  camera.setPosition({0.0f, 7.0f, -12.5f});
  seconds(0.5);
  EXPECT_NEAR(camera.position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(camera.position().z, -12.5f, 1e-4f);
}

}  // namespace
