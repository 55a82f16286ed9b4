#pragma once
// Pins a follow camera's height: after the stage that places the camera, its raw position's y is
// set to `height`, so the camera follows its target in x and z only.

#include "engine/follow_camera.h"

class LockCameraY : public engine::FollowCameraExtension {
 public:
  float height = 10.0f;

  void afterStage(engine::FollowCamera& camera, engine::CameraStage stage,
                  engine::CameraState& state, float deltaTime) override;
};
