#pragma once
// The input model game code reads: touches (count, phase, position in pixels from the bottom-left
// corner of the screen), mouse buttons, held keys, the mouse wheel and the files dropped on the
// window. A driver (window or headless) writes the state for each frame before the World steps
// it; game code only reads.

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/transform_math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

const char* touchPhaseName(TouchPhase phase);
// Parses "began", "moved", "stationary", "ended" or "cancelled"; false for anything else.
bool parseTouchPhase(const std::string& text, TouchPhase& out);

struct Touch {
  int fingerId = 0;
  vec2 position{0.0f};
  vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

// Back, and the menu keys (Enter, the arrows, Backspace), reach game code held for one step a
// press. Up, Down and Backspace also move through lists (a folder's entries, and up to its parent).
// Pause: P and a gamepad's Start, or the window losing the focus, in a run.
enum class Key { Back, Space, Enter, Left, Right, Up, Down, Backspace, F12, Pause };

// How far a mouse wheel (or a trackpad's two-finger scroll) turned during a frame, and over where.
// A notch of a wheel is 1; trackpads give fractions of one.
struct Wheel {
  vec2 position{0.0f};  // the pointer, in pixels from the bottom-left corner of the screen
  vec2 notches{0.0f};   // x to the right, y away from the player (up)
  bool turned() const { return notches.x != 0.0f || notches.y != 0.0f; }
};

// The screen the game is shown on, in pixels.
struct Screen {
  int width = 1080;
  int height = 1920;
};

class Input {
 public:
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // The touch at `index` (0 is the first); index must be below touchCount().
  const Touch& getTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }

  bool mouseButton(int button) const;
  bool keyHeld(Key key) const { return keys_.count(key) != 0; }
  const Wheel& wheel() const { return wheel_; }
  // The files and folders dropped on the window during this step, as the system named them (one
  // drop of several items comes as one list); empty in most steps.
  const std::vector<std::string>& droppedPaths() const { return droppedPaths_; }

  // Driver side: the state of the coming frame.
  void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  void clearTouches() { touches_.clear(); }
  void setMouseButton(int button, bool down);
  void setKey(Key key, bool held);
  void setWheel(Wheel wheel) { wheel_ = wheel; }
  void setDroppedPaths(std::vector<std::string> paths) { droppedPaths_ = std::move(paths); }

 private:
  std::vector<Touch> touches_;
  std::unordered_set<int> mouse_;
  std::unordered_set<Key> keys_;
  Wheel wheel_;
  std::vector<std::string> droppedPaths_;
};

}  // namespace engine
