#include "platform/gamepads.h"

namespace platform {

Gamepads::~Gamepads() {
  for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
}

void Gamepads::handle(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // The event names a device index; the controller is known by its instance id from then on.
    if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      if (open_.count(id))
        SDL_GameControllerClose(c);  // opened twice: SDL counts the references
      else
        open_[id] = c;
    }
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    if (auto it = open_.find(e.cdevice.which); it != open_.end()) {
      SDL_GameControllerClose(it->second);
      open_.erase(it);
    }
  }
}

bool Gamepads::rumble(int milliseconds) {
  if (milliseconds <= 0) return false;
  bool any = false;
  for (auto& [id, controller] : open_)
    any = SDL_GameControllerRumble(controller, 0x7fff, 0xffff, static_cast<Uint32>(milliseconds)) ==
              0 ||
          any;
  return any;
}

}  // namespace platform
