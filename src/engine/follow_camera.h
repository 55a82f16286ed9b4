#pragma once
// A follow camera: moves and turns the object it sits on (usually the one with the Camera) to
// follow a target, as a virtual camera rig does. Each update runs a pipeline of stages on a
// CameraState and then applies the final state to the object:
//
//   Body      places the camera: the follow target's position plus `offset`, damped;
//             without a follow target, the camera stays where it is
//   Aim       turns it: towards the look-at target; without one, it keeps its rotation
//   Noise     adds shake as a correction: a deterministic smooth noise scaled by the noise
//             channel's amplitude gain, its speed by the frequency gain (both 0: no shake)
//   Finalize  a last stage for extensions
//
// After each stage, every enabled FollowCameraExtension on the same object may change the state
// (pin the height, say), in the order they were added; one added later joins at the next update.
// Corrections (noise) are kept apart from the raw state, so that shake never feeds back into
// following.
//
// When: the camera updates once per frame after every frame step (from a routine resumed each
// frame, so in the frame's routine phase), seeing where the frame steps left its targets. Tweens
// run after it in the same frame, so a camera without a follow target can be tweened.

#include <vector>

#include "engine/component.h"
#include "engine/object_id.h"
#include "engine/routine.h"
#include "engine/transform_math.h"

namespace engine {

class SceneObject;
class FollowCamera;

enum class CameraStage { Body, Aim, Noise, Finalize };

// The share of the remaining distance a damped follower covers in `deltaTime` with damping time
// `damping`: after `damping` seconds about 1 % of the distance is left; 0 catches up at once.
float catchUpShare(float damping, float deltaTime);

struct CameraState {
  vec3 rawPosition{0.0f};
  quat rawOrientation = identityRotation();
  vec3 positionCorrection{0.0f};
  quat orientationCorrection = identityRotation();

  vec3 finalPosition() const { return rawPosition + positionCorrection; }
  quat finalOrientation() const { return glm::normalize(rawOrientation * orientationCorrection); }
};

// The base of components that adjust a follow camera on their object after its stages.
class FollowCameraExtension : public Component {
 public:
  virtual void afterStage(FollowCamera& camera, CameraStage stage, CameraState& state,
                          float deltaTime) = 0;
};

// Shake settings. The gains are what game code turns up and down; the amplitudes and the base
// frequency describe the shake at gain 1.
struct CameraNoise {
  float amplitudeGain = 0.0f;
  float frequencyGain = 0.0f;
  vec3 positionAmplitude{0.05f, 0.05f, 0.0f};  // world units
  vec3 rotationAmplitude{0.3f, 0.3f, 0.2f};    // degrees
  float frequency = 1.0f;                      // Hz at gain 1
  unsigned seed = 1;
};

class FollowCamera : public Component {
 public:
  // The offset from the follow target to the camera: in world axes, or in the target's own axes
  // when offsetInTargetSpace is set.
  vec3 offset{0.0f, 5.0f, -10.0f};
  bool offsetInTargetSpace = false;
  // Per world axis, about the seconds the camera takes to catch up; 0 follows exactly.
  vec3 damping{0.0f};
  // Aimed at the look-at target's position plus this; aimDamping as damping, for turning.
  vec3 aimOffset{0.0f};
  float aimDamping = 0.0f;
  CameraNoise noise;

  void setFollow(const SceneObject* target);
  void setLookAt(const SceneObject* target);
  ObjectId follow() const { return follow_; }
  ObjectId lookAt() const { return lookAt_; }

  // Runs the pipeline for `deltaTime` seconds and applies the result to the object. The camera
  // does this itself every frame; tests and tools may call it directly.
  void updateCamera(float deltaTime);
  // The state the last update produced.
  const CameraState& state() const { return state_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  Routine followEachFrame();
  void findNewExtensions();
  void runExtensions(CameraStage stage, float deltaTime);
  vec3 noiseAt(double t, unsigned channel) const;

  ObjectId follow_ = kNoObject;
  ObjectId lookAt_ = kNoObject;
  CameraState state_;
  bool hasPrevious_ = false;
  bool snap_ = false;
  double noiseTime_ = 0.0;
  RoutineHandle routine_;
  // The extensions on the object, and how many of its components have been looked at for them
  // (components are only ever added to an object, and go only with it).
  std::vector<FollowCameraExtension*> extensions_;
  std::size_t componentsSeen_ = 0;
};

}  // namespace engine
