#pragma once
// Tweens: animated changes of a target's position, rotation, scale, colour or fill amount.
// (Filled in with the full tween facility; the World only needs update and kill.)

#include <cstddef>

#include "engine/object_id.h"

namespace engine {

class World;

class TweenManager {
 public:
  explicit TweenManager(World& world) : world_(world) {}
  // Advances every tween by `scaledSeconds`.
  void update(float scaledSeconds);
  std::size_t count() const { return 0; }

 private:
  World& world_;
};

}  // namespace engine
