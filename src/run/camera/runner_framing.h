#pragma once
// Keeps the character on screen at both ends of its lateral reach, whatever the window's shape.
// After the stage that places the follow camera (and after the height lock, which must come
// first), it moves the camera sideways after the character by the least share of the character's
// distance from the centre line that keeps it inside the view at either end of its reach; where
// even the largest share would not, it also pulls the camera back along its view until it does.
// So a landscape window keeps the camera on the centre line, a portrait one follows a little, and
// a very narrow one follows further and steps back. The sideways follow is damped but never lets
// the character out of the view, however fast it steers. While the camera follows, its x is the
// framing's, measured from the centre line (the character's parent), not the follow offset's.

#include "engine/follow_camera.h"

namespace engine {
class SceneObject;
}

class RunnerFraming : public engine::FollowCameraExtension {
 public:
  // What steers sideways; its parent runs down the centre line.
  engine::SceneObject* character = nullptr;
  // The character's largest distance from the centre line.
  float reach = 3.5f;
  // Half the character's width and its height, in its own units: they grow with its scale.
  float halfWidth = 0.0f;
  float height = 0.0f;
  // World units kept between the character's side and the screen's edge.
  float room = 0.4f;
  // The largest share of the character's distance from the centre line the camera follows.
  float largestShare = 0.5f;
  // About the seconds the camera takes to catch up sideways.
  float damping = 0.25f;

  // How the camera frames the reach from where the stage placed it: the share it follows, how
  // far it steps back along its view, and then how far sideways from the camera the character may
  // stand and still be whole on screen.
  struct Framing {
    float share = 0.0f;
    float pullBack = 0.0f;
    float leeway = 0.0f;
  };
  // Nothing to frame (no character, no perspective camera beside it, the character behind the
  // camera): the share and the pull-back are 0 and the leeway is unbounded.
  Framing framingFor(const engine::CameraState& placed) const;

  void afterStage(engine::FollowCamera& camera, engine::CameraStage stage,
                  engine::CameraState& state, float deltaTime) override;

 private:
  float sideways_ = 0.0f;
  bool following_ = false;
};
