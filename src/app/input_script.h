#pragma once
// Scripted input for headless runs: JSON lines, one action each, in time order.
//   {"t": 1.25, "touch": "began", "x": 540, "y": 900}   a touch phase at a screen point (pixels
//                                                       from the bottom-left corner)
//   {"t": 2.0, "click": "CLickToPlay"}                  tap the control bound to that handler
//   {"t": 9.5, "click": "btnPlayClick", "row": 3}       ... the one of a row (catalogue index)
//   {"t": 4.0, "key": "back"}                           the back key, held for one frame (also
//                                                       space, enter, left, right, up, down,
//                                                       backspace, f12)
//   {"t": 5.0, "drop": ["/music/album", "/music/a.ogg"]}  files and folders dropped on the window
// Without "t", an action happens at the time of the line before it (0 for the first), or, for a
// click, as soon as the control is on screen. Blank lines and lines starting with '#' are skipped.

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"

namespace pulserun {

struct ScriptedAction {
  enum class Kind { Touch, Click, Key, Drop };
  Kind kind = Kind::Touch;
  double t = 0.0;
  bool timed = true;  // false: "t" was absent
  int line = 0;
  // Touch
  engine::TouchPhase phase = engine::TouchPhase::Began;
  engine::vec2 position{0.0f};
  // Click
  std::string handler;
  std::optional<int> row;
  // Key
  engine::Key key = engine::Key::Back;
  // Drop
  std::vector<std::string> paths;
};

struct InputScript {
  std::vector<ScriptedAction> actions;
  std::string error;  // "line 3: ..." when the script is refused
  bool ok() const { return error.empty(); }
};

// Reads a whole script; a bad line refuses the script with its line number and what is wrong.
InputScript parseInputScript(std::istream& in);

}  // namespace pulserun
