/*
 * Passes each event but a close request to the gamepads, the input mapper and the focus tracker in
 * turn, and queues pause changes until takePauseChanges() empties them.
 */
#include "platform/window_events.h"

#include "platform/window.h"

namespace platform {

WindowEvents::WindowEvents(Window& window) : window_(window) {
  drawable_ = window_.drawableSize();
  input_.setSizes(drawable_, window_.widthInPoints(), window_.heightInPoints());
}

void WindowEvents::handle(const SDL_Event& event) {
  if (event.type == SDL_QUIT ||
      (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
    open_ = false;
    return;
  }
  gamepads_.handle(event);
  input_.handle(event);
  if (!focus_.handle(event)) return;
  // Only on the way to the background; coming back leaves the input alone.
  if (focus_.paused()) input_.releaseAll();
  pauseChanges_.push_back(focus_.paused());
}

bool WindowEvents::poll() {
  for (SDL_Event event; SDL_PollEvent(&event);) handle(event);
  if (!open_) return false;
  if (input_.takeFullscreenToggle()) window_.toggleFullscreen();
  // Measured after the toggle, so a size it changed at once reaches the mapper in this poll.
  drawable_ = window_.drawableSize();
  input_.setSizes(drawable_, window_.widthInPoints(), window_.heightInPoints());
  return true;
}

// A fullscreen toggle or new size taken here is applied by the next poll().
bool WindowEvents::waitInBackground() {
  // (Waiting without taking the event would lose it on some SDL versions.)
  if (SDL_Event event; SDL_WaitEventTimeout(&event, kBackgroundWaitMilliseconds)) handle(event);
  return open_;
}

std::vector<bool> WindowEvents::takePauseChanges() {
  std::vector<bool> changes;
  changes.swap(pauseChanges_);
  return changes;
}

}  // namespace platform
