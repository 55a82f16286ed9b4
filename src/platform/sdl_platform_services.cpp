/*
 * Passes the game's requests on to SDL and the gamepads; without an address check, every address
 * is refused.
 */
#include "platform/sdl_platform_services.h"

#include <SDL2/SDL_misc.h>

#include "platform/gamepads.h"

namespace platform {

bool SdlPlatformServices::openUrl(const std::string& url) {
  if (!mayOpen_ || !mayOpen_(url)) return false;
  return SDL_OpenURL(url.c_str()) == 0;
}

void SdlPlatformServices::vibrate(int milliseconds) {
  gamepads_.rumble(milliseconds);
}

}  // namespace platform
