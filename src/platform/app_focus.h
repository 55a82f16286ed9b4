#pragma once
// Whether the game is in the background, as a phone app is when the player switches away: the
// window lost the keyboard focus, was minimised or hidden, or the system says the app went to
// the background. A game in the background is paused; it starts out in the foreground.

#include <SDL2/SDL_events.h>

namespace platform {

class AppFocus {
 public:
  // Notes a window or app event; true when it changed whether the game is paused.
  bool handle(const SDL_Event& event);
  bool paused() const { return !focused_ || minimised_ || background_; }

 private:
  bool focused_ = true;
  bool minimised_ = false;
  bool background_ = false;
};

}  // namespace platform
