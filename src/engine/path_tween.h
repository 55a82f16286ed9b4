#pragma once
// An authored path for its object to follow: waypoints in world space (or offsets from the start
// when relative), a duration and a curve, as a designer lays out a flight path in a scene.
// play() starts the path tween from wherever the object is then.

#include <vector>

#include "engine/component.h"
#include "engine/easing.h"
#include "engine/transform_math.h"
#include "engine/tween.h"

namespace engine {

class PathTween : public Component {
 public:
  std::vector<vec3> waypoints;
  float duration = 1.0f;
  float delay = 0.0f;
  Ease ease = kDefaultEase;
  PathShape shape = PathShape::CatmullRom;
  int loops = 1;
  bool relative = false;

  // Starts (or starts over) following the path.
  TweenHandle play();
  void kill() { tween_.kill(); }
  bool isPlaying() const { return tween_.isActive(); }

 private:
  TweenHandle tween_;
};

}  // namespace engine
