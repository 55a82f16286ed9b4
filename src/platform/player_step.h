#pragma once
// What a player at a window did during one frame step: the touches to feed the World, and the
// key presses that are no touch (the back key, and the key that presses a screen's default
// control).

#include <vector>

#include "engine/input.h"

namespace platform {

struct PlayerStep {
  std::vector<engine::Touch> touches;  // screen pixels from the bottom-left
  int backPresses = 0;                 // Escape, the gamepad's B
  int confirmPresses = 0;              // space, enter, the gamepad's A
};

}  // namespace platform
