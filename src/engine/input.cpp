/*
 * Converts touch phases to and from text and records which buttons and keys are down. Only what is
 * down is stored, so repeating a press or release changes nothing, and a press lasts until it is
 * released.
 */
#include "engine/input.h"

namespace engine {

const char* touchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Stationary:
      return "stationary";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
  }
  return "?";
}

bool parseTouchPhase(const std::string& text, TouchPhase& out) {
  static const TouchPhase all[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                   TouchPhase::Ended, TouchPhase::Cancelled};
  // Comparing with touchPhaseName keeps one spelling for both directions; case matters, and `out`
  // is left untouched when nothing matches.
  for (TouchPhase p : all) {
    if (text == touchPhaseName(p)) {
      out = p;
      return true;
    }
  }
  return false;
}

bool Input::mouseButton(int button) const {
  return mouse_.count(button) != 0;
}

void Input::setMouseButton(int button, bool down) {
  if (down)
    mouse_.insert(button);
  else
    mouse_.erase(button);
}

void Input::setKey(Key key, bool held) {
  if (held)
    keys_.insert(key);
  else
    keys_.erase(key);
}

}  // namespace engine
