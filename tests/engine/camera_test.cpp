// The camera's viewport mapping and matrices, and the follow camera's pipeline: following,
// damping, aiming, noise and extension hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/follow_camera.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Checks camera mathematics against points whose place on screen can be worked out by hand, then
// runs the follow camera inside a stepping World. The follow tests set a target and an offset,
// step, and compare the rig's position with target plus offset. On top of that come extensions
// called after the camera's stages, damping that spreads a move over time, and noise that must
// leave no trace once its gains return to zero. Placement happens during a step, so a test must
// step before it reads the rig.
constexpr double kFrame = 1.0 / 60.0;

// The tolerance bounds the distance between the two points, not each component separately.
void expectNear(vec3 actual, vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
}

class CameraTest : public ::testing::Test {
 protected:
  World world;
  SceneObject& camObj = world.createObject("Main Camera");
  Camera& cam = camObj.addComponent<Camera>();
};

TEST_F(CameraTest, PointsStraightAheadMapToTheViewportCentreAtTheirDistance) {
  camObj.setPosition({0, 10, -10});
  camObj.lookAt({0, 0, 0});
  // The eye is 10 up and 10 back from the origin, so the distance is the square root of 100 + 100.
  // The third component of a viewport point carries this depth.
  expectNear(cam.worldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, std::sqrt(200.0f)});
  camObj.setPosition({3, 0, 0});
  // With no rotation the camera looks along +z, so a point 7 further along z is 7 ahead.
  camObj.setRotation(identityRotation());
  expectNear(cam.worldToViewportPoint({3, 0, 7}), {0.5f, 0.5f, 7.0f});
  EXPECT_LT(cam.worldToViewportPoint({3, 0, -1}).z, 0.0f);  // behind
}

TEST_F(CameraTest, TheFieldOfViewAndTheScreenAspectSpanTheViewport) {
  world.screen() = {1000, 2000};
  // Half of 90 degrees has a tangent of 1, so the view reaches d above the centre, and the 1000 by
  // 2000 aspect halves that sideways. At d = 4, y = 4 is the top edge and x = -2 the left one.
  cam.fieldOfView = 90.0f;  // at distance d the view is 2d high and d wide
  expectNear(cam.worldToViewportPoint({0, 4, 4}), {0.5f, 1.0f, 4.0f});
  expectNear(cam.worldToViewportPoint({-2, -4, 4}), {0.0f, 0.0f, 4.0f});
  // Viewport x is 0.5 + 1/4 and y is 0.5 + 2/8, both 0.75, which scale to 750 and 1500 pixels.
  expectNear(cam.worldToScreenPoint({1, 2, 4}), {750.0f, 1500.0f, 4.0f}, 1e-2f);

  cam.orthographic = true;
  // The size is half the view's height, so the edges lie 5 up and 2.5 across whatever the depth;
  // 30 only comes back as z.
  cam.orthographicSize = 5.0f;
  expectNear(cam.worldToViewportPoint({2.5f, 5.0f, 30.0f}), {1.0f, 1.0f, 30.0f});
}

TEST_F(CameraTest, ViewportToWorldUndoesWorldToViewport) {
  camObj.setPosition({1, 2, 3});
  camObj.setEulerAnglesWorld({20, 35, 0});
  vec3 p{4, -1, 12};
  expectNear(cam.viewportToWorldPoint(cam.worldToViewportPoint(p)), p, 1e-3f);
}

TEST_F(CameraTest, RendererMatricesAgreeWithTheViewportMapping) {
  camObj.setPosition({1, 5, -8});
  camObj.setEulerAnglesWorld({15, -10, 0});
  for (vec3 p : {vec3(0, 0, 0), vec3(2, 1, 5), vec3(-3, 4, 20)}) {
    glm::vec4 clip = cam.projectionMatrix() * cam.viewMatrix() * glm::vec4(p, 1.0f);
    vec3 v = cam.worldToViewportPoint(p);
    // Dividing by w gives a range of -1 to 1 across the view, and halving and shifting turns it
    // into the viewport's 0 to 1. In a perspective projection w itself is the depth ahead of the
    // camera.
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, v.x, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, v.y, 1e-4f);
    EXPECT_NEAR(clip.w, v.z, 1e-4f);
  }
}

TEST_F(CameraTest, MainIsTheFirstActiveMainCamera) {
  SceneObject& other = world.createObject("ui camera");
  other.addComponent<Camera>().isMain = false;
  EXPECT_EQ(Camera::main(world), &cam);
  // The other camera is still active but has isMain off, so it must not step in as a substitute.
  camObj.setActive(false);
  EXPECT_EQ(Camera::main(world), nullptr);
}

// Records the stages it is called after, and pins the height after the body stage.
class PinHeight : public FollowCameraExtension {
 public:
  float height = 10.0f;
  // Grows by one entry per call and is not cleared between steps, so tests count calls over
  // several frames.
  std::vector<CameraStage> stages;
  void afterStage(FollowCamera&, CameraStage stage, CameraState& state, float) override {
    stages.push_back(stage);
    // The hook runs after every stage, so the check limits the write to one moment; later stages
    // then work from the pinned height.
    if (stage == CameraStage::Body) state.rawPosition.y = height;
  }
};

// Moves its object every frame step, as the runner does.
class Runner : public Component {
 public:
  vec3 velocity{0.0f};

 protected:
  void onFrame() override { object().translate(velocity * time().deltaTime(), Space::World); }
};

class FollowCameraTest : public ::testing::Test {
 protected:
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  World world;
  // Made before its target, so its frame step would come first: the camera must still see where
  // the target's frame step left it.
  SceneObject& rig = world.createObject("CM vcam");
  FollowCamera& follow = rig.addComponent<FollowCamera>();
  SceneObject& target = world.createObject("Player");
  Runner& runner = target.addComponent<Runner>();
};

TEST_F(FollowCameraTest, FollowsAtItsOffsetAfterTheFrameStepsHaveMovedTheTarget) {
  follow.offset = {0, 4, -6};
  follow.setFollow(&target);
  runner.velocity = {0, 0, 15};
  // 60 frames at 15 units a second move the target 15 units. A camera that ran before the target's
  // move would trail by 0.25, far beyond the tolerance.
  step(60);
  EXPECT_NEAR(target.position().z, 15.0f, 1e-3f);
  expectNear(rig.position(), target.position() + vec3(0, 4, -6), 1e-3f);
}

TEST_F(FollowCameraTest, AnExtensionHookChangesTheFinalState) {
  auto& pin = rig.addComponent<PinHeight>();
  follow.offset = {1, 4, -6};
  follow.setFollow(&target);
  target.setPosition({2, 3, 5});
  step();
  // Target plus offset is (3, 7, -1), and the extension replaces the 7 with 10. Once it is
  // disabled below, the 7 returns.
  expectNear(rig.position(), {3, 10, -1});
  EXPECT_EQ(pin.stages, (std::vector<CameraStage>{CameraStage::Body, CameraStage::Aim,
                                                  CameraStage::Noise, CameraStage::Finalize}));
  pin.setEnabled(false);
  step();
  expectNear(rig.position(), {3, 7, -1});
}

TEST_F(FollowCameraTest, ExtensionsAddedLaterJoinInTheOrderTheyWereAdded) {
  follow.setFollow(&target);
  step();  // the camera has run, and looked for extensions, before any exists
  auto& low = rig.addComponent<PinHeight>();
  low.height = 2.0f;
  step();
  EXPECT_FLOAT_EQ(rig.position().y, 2.0f);
  auto& high = rig.addComponent<PinHeight>();
  high.height = 8.0f;
  step();
  EXPECT_FLOAT_EQ(rig.position().y, 8.0f);  // the later one has the last word
  // Four stages in each of two steps: the earlier extension is still called even though the later
  // one overwrites its height.
  EXPECT_EQ(low.stages.size(), 8u);
  high.setEnabled(false);
  step();
  EXPECT_FLOAT_EQ(rig.position().y, 2.0f);
}

TEST_F(FollowCameraTest, DampingCatchesUpOverAboutItsTime) {
  follow.offset = vec3(0.0f);
  follow.damping = vec3(1.0f, 0.0f, 1.0f);
  follow.setFollow(&target);
  step();  // the first update places the camera at once
  target.setPosition({10, 10, 0});
  step();
  EXPECT_EQ(rig.position().y, 10.0f);  // no damping on y
  // One frame of a 1 s damping covers under a tenth of the 10 unit jump.
  EXPECT_LT(rig.position().x, 1.0f);
  step(59);
  // With the step above this makes 60 frames, or 1 s, after which about 1% of the 10 units is
  // left.
  EXPECT_NEAR(rig.position().x, 9.9f, 0.05f);
}

TEST_F(FollowCameraTest, AimTurnsTowardsTheLookAtTarget) {
  follow.offset = {0, 5, -10};
  follow.setFollow(&target);
  follow.setLookAt(&target);
  target.setPosition({4, 0, 20});
  step();
  // The rig sits at (4, 5, 10) and the target at (4, 0, 20), so the line between them is (0, -5,
  // 10).
  expectNear(rig.forward(), glm::normalize(vec3(0, -5, 10)));
}

TEST_F(FollowCameraTest, NoiseShakesOnlyWhileItsGainsAreUpAndRepeatsExactly) {
  follow.offset = {0, 5, -10};
  follow.setFollow(&target);
  step();
  const vec3 still = rig.position();
  const quat stillRotation = rig.rotation();

  follow.noise.amplitudeGain = 7.0f;
  follow.noise.frequencyGain = 7.0f;
  std::vector<vec3> shaken;
  for (int i = 0; i < 18; ++i) {
    step();
    shaken.push_back(rig.position());
  }
  float furthest = 0.0f;
  for (vec3 p : shaken) furthest = std::max(furthest, glm::distance(p, still));
  // The lower bound proves that the shake is visible, the upper one that it stays within a unit of
  // the resting place.
  EXPECT_GT(furthest, 0.05f);
  EXPECT_LT(furthest, 1.0f);

  follow.noise.amplitudeGain = 0.0f;
  follow.noise.frequencyGain = 0.0f;
  step();
  EXPECT_EQ(rig.position(), still);  // the shake never fed back into the follow
  EXPECT_NEAR(glm::dot(rig.rotation(), stillRotation), 1.0f, 1e-6f);

  // The same shake in another world.
  World again;
  SceneObject& t2 = again.createObject("Player");
  SceneObject& r2 = again.createObject("CM vcam");
  auto& f2 = r2.addComponent<FollowCamera>();
  f2.offset = {0, 5, -10};
  f2.setFollow(&t2);
  // One step before the gains go up, as in the first world, so both shakes start from the same
  // moment and can be compared exactly.
  again.step(kFrame);
  f2.noise.amplitudeGain = f2.noise.frequencyGain = 7.0f;
  for (int i = 0; i < 18; ++i) {
    again.step(kFrame);
    EXPECT_EQ(r2.position(), shaken[static_cast<std::size_t>(i)]) << i;
  }
}

TEST_F(FollowCameraTest, WithoutAFollowTargetItStaysAndCanBeTweened) {
  rig.setPosition({0, 8, -20});
  // Linear easing covers the 7.5 units evenly, so half a second reaches -20 + 3.75 = -16.25.
  world.tweens().moveZ(rig, -12.5f, 1.0f).ease(Ease::Linear);
  step(30);
  expectNear(rig.position(), {0, 8, -16.25f}, 1e-3f);
  step(30);
  expectNear(rig.position(), {0, 8, -12.5f});
}

TEST_F(FollowCameraTest, ADisabledFollowCameraLeavesItsObjectAlone) {
  follow.setFollow(&target);
  // Disabled before the first step, so the follow target is set but has not yet moved the rig.
  follow.setEnabled(false);
  rig.setPosition({7, 7, 7});
  step(3);
  EXPECT_EQ(rig.position(), vec3(7, 7, 7));
  follow.setEnabled(true);
  step();
  expectNear(rig.position(), target.position() + follow.offset);
}

}  // namespace
