/*
 * Moves its object towards a follow target and turns it towards a look-at target, both held as ids
 * and looked up again on each update. A routine started on enable calls updateCamera once a frame,
 * which builds a CameraState stage by stage, lets extensions alter it after each, and writes the
 * result to the object. The state is kept so that the next update can take the old shake out
 * first.
 */
#include "engine/follow_camera.h"

#include <cmath>

#include "engine/frame_time.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

float catchUpShare(float damping, float deltaTime) {
  if (damping <= 0.0f) return 1.0f;
  // exp(-4.6) is about 0.01, hence the 1 % left after `damping` seconds; with damping 1, a step of
  // 0.1 s covers about 37 %. Two half steps cover as much as one whole step, so the pace does not
  // hang on the frame rate.
  return 1.0f - std::exp(-4.6f * deltaTime / damping);
}

void FollowCamera::setFollow(const SceneObject* target) {
  follow_ = target ? target->id() : kNoObject;
  snap_ = true;
}

void FollowCamera::setLookAt(const SceneObject* target) {
  lookAt_ = target ? target->id() : kNoObject;
}

void FollowCamera::onEnable() {
  hasPrevious_ = false;
  routine_ = startRoutine(followEachFrame());
}

void FollowCamera::onDisable() {
  if (routine_) stopRoutine(routine_);
  routine_ = {};
}

Routine FollowCamera::followEachFrame() {
  for (;;) {
    co_await nextFrame();
    if (isActiveAndEnabled()) updateCamera(time().deltaTime());
  }
}

void FollowCamera::findNewExtensions() {
  const auto& components = object().components();
  if (components.size() < componentsSeen_) {  // a component was taken away: look again
    extensions_.clear();
    componentsSeen_ = 0;
  }
  for (; componentsSeen_ < components.size(); ++componentsSeen_) {
    if (auto* ext = dynamic_cast<FollowCameraExtension*>(components[componentsSeen_].get()))
      extensions_.push_back(ext);
  }
}

void FollowCamera::runExtensions(CameraStage stage, float dt) {
  for (FollowCameraExtension* ext : extensions_)
    if (ext->isActiveAndEnabled()) ext->afterStage(*this, stage, state_, dt);
}

vec3 FollowCamera::noiseAt(double t, unsigned channel) const {
  // Three incommensurate sines per axis, phase-shifted by seed and channel: smooth, never
  // repeating in practice, the same for the same time. Peaks stay within about ±1.
  vec3 out(0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    double phase = (noise.seed * 7.31 + channel * 3.17 + axis * 1.93);
    double v = std::sin(t * 6.2831853 * 1.00 + phase) * 0.5 +
               std::sin(t * 6.2831853 * 2.13 + phase * 1.7) * 0.3 +
               std::sin(t * 6.2831853 * 3.71 + phase * 2.3) * 0.2;
    out[axis] = static_cast<float>(v);
  }
  return out;
}

void FollowCamera::updateCamera(float dt) {
  SceneObject& self = object();
  World& w = world();

  // Raw pose the camera has now, without the correction the last update added.
  vec3 currentRaw = hasPrevious_ ? self.position() - state_.positionCorrection : self.position();
  // finalOrientation() applies the correction on the right, so its inverse must go on the right
  // too.
  quat currentOrientation =
      hasPrevious_ ? glm::normalize(self.rotation() * glm::inverse(state_.orientationCorrection))
                   : self.rotation();

  findNewExtensions();

  // Body.
  CameraState next;
  next.rawOrientation = currentOrientation;
  if (const SceneObject* target = w.find(follow_)) {
    vec3 desired =
        target->position() + (offsetInTargetSpace ? target->rotation() * offset : offset);
    if (!hasPrevious_ || snap_) {
      next.rawPosition = desired;
    } else {
      // Damping goes on from the last raw state, with any change extensions made to it, not from
      // the object: while a target is followed, moves made to the object between updates are
      // dropped.
      vec3 from = state_.rawPosition;
      for (int axis = 0; axis < 3; ++axis)
        next.rawPosition[axis] =
            from[axis] + (desired[axis] - from[axis]) * catchUpShare(damping[axis], dt);
    }
  } else {
    next.rawPosition = currentRaw;
  }
  // This also resets both corrections to none, so it must come after the current pose was worked
  // out from the old ones.
  state_ = next;
  runExtensions(CameraStage::Body, dt);

  // Aim.
  if (const SceneObject* target = w.find(lookAt_)) {
    vec3 dir = target->position() + aimOffset - state_.rawPosition;
    // A target at the camera's own position gives no direction, so the rotation is kept.
    if (glm::length(dir) > 1e-6f) {
      quat wanted = lookRotation(dir, kUp);
      float share = (!hasPrevious_ || snap_) ? 1.0f : catchUpShare(aimDamping, dt);
      state_.rawOrientation = glm::normalize(glm::slerp(currentOrientation, wanted, share));
    }
  }
  runExtensions(CameraStage::Aim, dt);

  // Noise.
  noiseTime_ += static_cast<double>(dt) * noise.frequencyGain * noise.frequency;
  if (noise.amplitudeGain != 0.0f) {
    vec3 shift = noise.positionAmplitude * noiseAt(noiseTime_, 0) * noise.amplitudeGain;
    vec3 turn = noise.rotationAmplitude * noiseAt(noiseTime_, 1) * noise.amplitudeGain;
    state_.positionCorrection = state_.rawOrientation * shift;
    state_.orientationCorrection = eulerRotation(turn);
  }
  runExtensions(CameraStage::Noise, dt);

  runExtensions(CameraStage::Finalize, dt);

  self.setPosition(state_.finalPosition());
  self.setRotation(state_.finalOrientation());
  hasPrevious_ = true;
  snap_ = false;
}

}  // namespace engine
