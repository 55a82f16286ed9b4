/*
 * Plays two short effects as routines that switch a value on, wait and set it back to 0. Without a
 * camera or a colour fringe the matching effect does nothing.
 */
#include "run/controller/run_effects.h"

#include "engine/component.h"
#include "engine/follow_camera.h"
#include "engine/screen_effects.h"

RunEffects::RunEffects(engine::Component& host, engine::FollowCamera* camera)
    : host_(host), camera_(camera) {}

void RunEffects::findColourFringe(engine::ScreenEffectsVolume* volume) {
  if (volume && volume->profile)
    colourFringe_ = volume->profile->tryGet<engine::ChromaticAberration>();
}

// A second shake is refused because the first one's end would cut it short.
void RunEffects::shake() {
  if (!shaking_) host_.startRoutine(shakeCamera());
}

void RunEffects::flashColourFringe() {
  host_.startRoutine(flash());
}

engine::Routine RunEffects::shakeCamera() {
  shaking_ = true;
  if (camera_) {
    camera_->noise.amplitudeGain = 7.0f;
    camera_->noise.frequencyGain = 7.0f;
  }
  co_await engine::waitSeconds(0.3);
  if (camera_) {
    // The gains go to 0, not back to earlier values.
    camera_->noise.amplitudeGain = 0.0f;
    camera_->noise.frequencyGain = 0.0f;
  }
  shaking_ = false;
}

engine::Routine RunEffects::flash() {
  if (colourFringe_) colourFringe_->intensity = 0.4f;
  co_await engine::waitSeconds(0.1);
  if (colourFringe_) colourFringe_->intensity = 0.0f;
}
