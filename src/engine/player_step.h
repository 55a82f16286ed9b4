#pragma once
// What a player did during one frame step, as a driver hands it to the game (a window's input
// mapper makes it, a replay reads it back): the touches and the mouse wheel to feed the World, and
// the key presses that are no touch (the back key, the pause key, the keys that press a screen's
// default, retry and reset controls, and those that move through a list), whether the game lost
// the focus, and the files dropped on the window.

#include <string>
#include <vector>

#include "engine/input.h"

namespace engine {

struct PlayerStep {
  std::vector<Touch> touches;  // screen pixels from the bottom-left
  int backPresses = 0;         // Escape, the gamepad's B
  int confirmPresses = 0;      // space, enter, the gamepad's A
  int retryPresses = 0;        // R, the gamepad's X: redo or play again
  int resetPresses = 0;        // Backspace, Delete, the gamepad's Y: back to the default
  // The arrows (and W, A, S, D), the gamepad's d-pad, with a held key's repeats: they move a
  // menu's focus and change its values; left and right also steer a run, through a dragging
  // finger among the touches.
  int upPresses = 0;
  int downPresses = 0;
  int leftPresses = 0;
  int rightPresses = 0;
  int pausePresses = 0;                   // P: pause a run, or resume it
  int startPresses = 0;                   // the gamepad's Start: pause in a run, confirm elsewhere
  bool focusLost = false;                 // the game went to the background before this step
  Wheel wheel;                            // turned during the step, over where the mouse was
  std::vector<std::string> droppedPaths;  // files and folders dropped on the window
};

}  // namespace engine
