#pragma once
// The run's short camera and screen effects: the follow camera shakes when the character is hit or
// knocks a dancer over, and the colour fringe flashes at each arrival out of fever.

#include "engine/routine.h"

namespace engine {
struct ChromaticAberration;
class Component;
class FollowCamera;
class ScreenEffectsVolume;
}  // namespace engine

class RunEffects {
 public:
  RunEffects(engine::Component& host, engine::FollowCamera* camera);

  // Takes the colour fringe of the scene's effects volume, when the scene starts.
  void findColourFringe(engine::ScreenEffectsVolume* volume);
  // A shake of 0.3 s, unless one already runs.
  void shake();
  // The colour fringe at 0.4 for 0.1 s.
  void flashColourFringe();

 private:
  engine::Routine shakeCamera();
  engine::Routine flash();

  engine::Component& host_;
  engine::FollowCamera* camera_ = nullptr;
  engine::ChromaticAberration* colourFringe_ = nullptr;
  bool shaking_ = false;
};
