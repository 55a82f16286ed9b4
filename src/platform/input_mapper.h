#pragma once
// A window's SDL input, mapped to what the game reads:
//   touch screen fingers and the left mouse button  touches (began, moved, stationary, ended)
//   the mouse wheel, a trackpad's scroll             the wheel, over where the mouse last was
//   left/right arrows, A/D, a gamepad's left stick or d-pad
//                                                    a finger dragging sideways (VirtualFinger)
//   the arrows, W/A/S/D, a gamepad's d-pad          menu presses: up and down a list or from row
//                                                    to row, left and right a row's value (a
//                                                    held key repeats)
//   space, enter, a gamepad's A                      the screen's default control (confirm)
//   P                                                pause a run, or resume it
//   a gamepad's Start                                pause in a run, confirm elsewhere
//   R, a gamepad's X                                 its retry control (redo, play again)
//   Backspace, Delete, a gamepad's Y                 its reset control
//   Escape, the system's back key, a gamepad's B     the back key
//   files and folders dropped on the window          their paths, one list a drop (SDL gives a
//                                                    drop of several as begin, files, complete)
//   F11                                              fullscreen on and off (for the window)
//   M                                                the sound on and off (for the window)
// SDL gives fingers in shares of the window from its top-left and the mouse in window points;
// both become screen pixels of the drawable from its bottom-left. Mouse events SDL makes up from
// touches (and touches made up from the mouse) are left out, so nothing counts twice. A wheel
// keeps the direction the system gives it, so a player's "natural" scrolling stays theirs.

#include <SDL2/SDL_events.h>

#include <map>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/player_step.h"
#include "platform/touch_tracker.h"
#include "platform/virtual_finger.h"

namespace platform {

class InputMapper {
 public:
  // The mouse's touch id; touch screen fingers get 1 and up.
  static constexpr int kMouseId = 0;
  // How far a stick must lean (of 32767) before it steers.
  static constexpr int kStickDeadZone = 8000;

  // The drawable's size in pixels and the window's in points (they differ on high-DPI screens).
  void setSizes(engine::Screen drawable, int windowWidth, int windowHeight);

  void handle(const SDL_Event& event);

  // What the player did for a frame step of `seconds`; call once per step.
  engine::PlayerStep takeStep(double seconds);

  // The game went to the background: every touch is cancelled and held keys are let go, and the
  // next step says the focus was lost (a run pauses).
  void releaseAll();

  // Whether F11 asked to switch fullscreen since the last call.
  bool takeFullscreenToggle();
  // Whether M asked to switch the sound on or off since the last call.
  bool takeMuteToggle();

  // Where the held keys and sticks steer: -1 left, 1 right, 0 not at all.
  int steering() const;

 private:
  engine::vec2 fingerPosition(float x, float y) const;
  engine::vec2 mousePosition(int x, int y) const;
  int fingerId(SDL_FingerID finger);
  void key(const SDL_KeyboardEvent& e, bool down);
  void wheel(const SDL_MouseWheelEvent& e);
  void controllerButton(const SDL_ControllerButtonEvent& e, bool down);
  void drop(const SDL_DropEvent& e);

  engine::Screen drawable_;
  int windowWidth_ = 1080;
  int windowHeight_ = 1920;
  TouchTracker touches_;
  VirtualFinger steeringFinger_;
  std::map<SDL_FingerID, int> fingerIds_;
  bool mouseDown_ = false;
  engine::Wheel wheel_;  // turned since the last step; its position is where the mouse last was
  bool leftKey_ = false, rightKey_ = false;
  struct Pad {
    int stick = 0;  // -1, 0 or 1
    bool left = false, right = false;
  };
  std::map<SDL_JoystickID, Pad> pads_;
  int backPresses_ = 0;
  int confirmPresses_ = 0;
  int retryPresses_ = 0;
  int resetPresses_ = 0;
  int upPresses_ = 0;
  int downPresses_ = 0;
  int leftPresses_ = 0;
  int rightPresses_ = 0;
  int pausePresses_ = 0;
  int startPresses_ = 0;
  bool focusLost_ = false;
  // A drop under way (between its begin and complete) and the paths of drops complete.
  bool dropping_ = false;
  std::vector<std::string> dropGathered_;
  std::vector<std::string> dropped_;
  bool fullscreenToggle_ = false;
  bool muteToggle_ = false;
};

}  // namespace platform
