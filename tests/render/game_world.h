#pragma once
// The game's own World for drawing tests: the shipped catalogue, the persistent objects and every
// scene, as the simulator sets them up; a perfect bot steers the runner once a run has begun.

#include <memory>
#include <string>

#include "app/autoplay_bot.h"
#include "engine/world.h"

namespace test_support {

class GameWorld {
 public:
  // Loads scene `scene` (with song 0 chosen) on a screen of `width` x `height` pixels.
  GameWorld(int scene, int width, int height);

  // Steps `seconds` of frames.
  void seconds(double s);
  // Waits up to `within` seconds for the control bound to `handler` to show, then taps it.
  bool tap(const std::string& handler, double within);

  engine::World world;

 private:
  pulserun::AutoplayBot bot_{pulserun::Autoplay::Perfect};
};

}  // namespace test_support
