#pragma once
// The window's events, taken once a frame: the player's input to the input mapper, gamepads
// plugged in or out, F11 (fullscreen), the close button, and the game going to the background and
// back. Going to the background lets go of every touch, as a phone takes them from an app it
// switches from; the frame's owner hears of each change (to stop its clock and hold the sound).

#include <SDL2/SDL_events.h>

#include <vector>

#include "engine/input.h"
#include "platform/app_focus.h"
#include "platform/gamepads.h"
#include "platform/input_mapper.h"

namespace platform {

class Window;

class WindowEvents {
 public:
  explicit WindowEvents(Window& window);

  // Takes every event waiting, switches fullscreen when F11 asked, and measures the drawable;
  // false once the window has been closed.
  bool poll();
  // In the background: waits for the next event, kBackgroundWaitMilliseconds at most, and takes
  // it; false once the window has been closed.
  bool waitInBackground();

  // The drawable's size in pixels as the last poll found it.
  engine::Screen drawable() const { return drawable_; }
  bool paused() const { return focus_.paused(); }
  // Each time the game went to the background (true) or came back (false) since the last call,
  // in order.
  std::vector<bool> takePauseChanges();

  InputMapper& input() { return input_; }
  Gamepads& gamepads() { return gamepads_; }

  static constexpr int kBackgroundWaitMilliseconds = 100;

 private:
  void handle(const SDL_Event& event);

  Window& window_;
  InputMapper input_;
  Gamepads gamepads_;
  AppFocus focus_;
  engine::Screen drawable_;
  std::vector<bool> pauseChanges_;
  bool open_ = true;
};

}  // namespace platform
