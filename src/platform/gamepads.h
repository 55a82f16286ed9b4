#pragma once
// The gamepads plugged in, opened as SDL game controllers as they come and closed as they go, so
// their buttons and sticks reach the input mapper and the game can rumble them.

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <map>

namespace platform {

class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Opens a controller that was plugged in, closes one that was pulled out.
  void handle(const SDL_Event& event);
  // Rumbles every open controller for `milliseconds`; false when none can.
  bool rumble(int milliseconds);
  int count() const { return static_cast<int>(open_.size()); }

 private:
  std::map<SDL_JoystickID, SDL_GameController*> open_;
};

}  // namespace platform
