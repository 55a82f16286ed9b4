// The camera height lock: the follow camera keeps following in x and z, stays at the locked
// height whatever the target does, and its shake still rides on top.
#include "run/camera/lock_camera_y.h"
#include "engine/follow_camera.h"
#include "support/widget_fixture.h"

namespace {

using engine::vec3;

class LockCameraYTest : public WidgetTest {
 protected:
  engine::SceneObject& target = world.createObject("target");
  engine::SceneObject& cameraObject = world.createObject("camera");
  engine::FollowCamera& follow = cameraObject.addComponent<engine::FollowCamera>();
  LockCameraY& lock = cameraObject.addComponent<LockCameraY>();
};

TEST_F(LockCameraYTest, FollowsInXAndZAtTheLockedHeight) {
  follow.offset = {0.0f, 5.0f, -10.0f};
  follow.setFollow(&target);
  target.setPosition({2.0f, 3.0f, 40.0f});
  follow.updateCamera(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(cameraObject.position().x, 2.0f);
  EXPECT_FLOAT_EQ(cameraObject.position().y, 10.0f);
  EXPECT_FLOAT_EQ(cameraObject.position().z, 30.0f);

  target.setPosition({-1.0f, 12.0f, 55.0f});  // a jump does not lift the camera
  lock.height = 7.5f;
  follow.updateCamera(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(cameraObject.position().x, -1.0f);
  EXPECT_FLOAT_EQ(cameraObject.position().y, 7.5f);
  EXPECT_FLOAT_EQ(cameraObject.position().z, 45.0f);
}

TEST_F(LockCameraYTest, TheShakeIsAddedAfterTheLockAndADisabledLockDoesNothing) {
  follow.setFollow(&target);
  follow.noise.amplitudeGain = 1.0f;
  follow.noise.frequencyGain = 1.0f;
  follow.noise.positionAmplitude = {0.0f, 0.5f, 0.0f};
  float lowest = 100.0f, highest = -100.0f;
  for (int i = 0; i < 120; ++i) {
    follow.updateCamera(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(follow.state().rawPosition.y, 10.0f);
    lowest = std::min(lowest, cameraObject.position().y);
    highest = std::max(highest, cameraObject.position().y);
  }
  EXPECT_GT(highest - lowest, 0.05f);  // the shake moves the camera around the locked height

  lock.setEnabled(false);
  follow.noise.amplitudeGain = 0.0f;
  follow.updateCamera(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(cameraObject.position().y, 5.0f);  // the offset's own height again
}

}  // namespace
