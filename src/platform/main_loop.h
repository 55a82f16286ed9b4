#pragma once
// The window's frame loop. Each frame takes the window's events (input to the input mapper,
// gamepads plugged in or out, the game going to the background and back, F11, the close button),
// measures the real time since the last frame on a steady clock and hands it to the game (which
// splits it into steps), draws the latest state and swaps, pacing itself to about 60 frames a
// second where the swap does not wait for the display.
//
// In the background the game is not advanced at all: the loop sleeps until something happens,
// redrawing the last state now and then, and on coming back the paused time is never fed.

#include <SDL2/SDL_events.h>

#include <functional>

#include "engine/input.h"
#include "platform/app_focus.h"
#include "platform/frame_clock.h"
#include "platform/frame_pacer.h"
#include "platform/gamepads.h"
#include "platform/input_mapper.h"

namespace platform {

class Window;

class MainLoop {
 public:
  struct Game {
    // A real frame of `seconds`, with the drawable's size in pixels.
    std::function<void(double seconds, engine::Screen drawable)> advance;
    std::function<void(engine::Screen drawable)> draw;
    // The game went to the background (true) or came back (false). Optional.
    std::function<void(bool paused)> paused;
    // M: the sound on or off. Optional.
    std::function<void()> toggleMute;
  };

  explicit MainLoop(Window& window, FrameClock clock = FrameClock(),
                    FramePacer pacer = FramePacer());

  // Measuring instead of playing: every frame advances the game by exactly `seconds` and the
  // loop never sleeps, so frames come as fast as they are drawn.
  void useFixedFrames(double seconds) { fixedFrame_ = seconds; }

  // One frame; false once the window has been closed.
  bool frame(const Game& game);

  InputMapper& input() { return input_; }
  Gamepads& gamepads() { return gamepads_; }
  bool paused() const { return focus_.paused(); }

  // How long the loop sleeps at most in the background before it looks again.
  static constexpr int kBackgroundWaitMilliseconds = 100;

 private:
  void handle(const SDL_Event& event, const Game& game);

  Window& window_;
  InputMapper input_;
  Gamepads gamepads_;
  AppFocus focus_;
  FrameClock clock_;
  FramePacer pacer_;
  bool open_ = true;
  double fixedFrame_ = 0.0;
};

}  // namespace platform
