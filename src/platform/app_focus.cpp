/*
 * Folds SDL window and app events into three separate flags, each of which is enough to pause the
 * game.
 */
#include "platform/app_focus.h"

namespace platform {

bool AppFocus::handle(const SDL_Event& e) {
  // Compared again after the update, so a second cause reports no change: focus lost returns true,
  // minimising after it returns false.
  const bool before = paused();
  if (e.type == SDL_WINDOWEVENT) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
        focused_ = false;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused_ = true;
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        minimised_ = true;
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_MAXIMIZED:
        minimised_ = false;
        break;
      default:
        break;
    }
  } else if (e.type == SDL_APP_WILLENTERBACKGROUND) {
    background_ = true;
  } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
    background_ = false;
  }
  return paused() != before;
}

}  // namespace platform
