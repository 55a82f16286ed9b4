/*
 * Overwrites the height at the Body stage alone; other stages pass through untouched.
 */
#include "run/camera/lock_camera_y.h"

void LockCameraY::afterStage(engine::FollowCamera&, engine::CameraStage stage,
                             engine::CameraState& state, float) {
  if (stage == engine::CameraStage::Body) state.rawPosition.y = height;
}
