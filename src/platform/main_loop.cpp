/*
 * Runs a frame in a fixed order: events, toggles, sizes, then either a background wait or advance,
 * draw, swap and pacing. handle() also keeps the clock and the game in step with the pause state
 * that frame() then branches on.
 */
#include "platform/main_loop.h"

#include "platform/window.h"

namespace platform {

MainLoop::MainLoop(Window& window, FrameClock clock, FramePacer pacer)
    : window_(window), clock_(std::move(clock)), pacer_(std::move(pacer)) {
  const engine::Screen drawable = window_.drawableSize();
  input_.setSizes(drawable, window_.widthInPoints(), window_.heightInPoints());
}

void MainLoop::handle(const SDL_Event& e, const Game& game) {
  if (e.type == SDL_QUIT ||
      (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
    open_ = false;
    return;
  }
  gamepads_.handle(e);
  input_.handle(e);
  if (!focus_.handle(e)) return;
  if (focus_.paused()) {
    clock_.pause();
    // A phone takes every touch away from an app it switches from.
    input_.releaseAll();
  } else {
    clock_.resume();
  }
  if (game.paused) game.paused(focus_.paused());
}

bool MainLoop::frame(const Game& game) {
  for (SDL_Event e; SDL_PollEvent(&e);) handle(e, game);
  if (!open_) return false;
  if (input_.takeFullscreenToggle()) window_.toggleFullscreen();
  if (input_.takeMuteToggle() && game.toggleMute) game.toggleMute();

  // Read after the toggle, so a drawable size it has already changed reaches this frame's drawing.
  const engine::Screen drawable = window_.drawableSize();
  input_.setSizes(drawable, window_.widthInPoints(), window_.heightInPoints());
  if (focus_.paused()) {
    if (game.draw) game.draw(drawable);
    window_.swap();
    // (Waiting without taking the event would lose it on some SDL versions.)
    if (SDL_Event e; SDL_WaitEventTimeout(&e, kBackgroundWaitMilliseconds)) handle(e, game);
    // The event just waited for may have been the close, so open_ is read again.
    return open_;
  }
  const double seconds = fixedFrame_ > 0.0 ? fixedFrame_ : clock_.frame();
  if (game.advance) game.advance(seconds, drawable);
  if (game.draw) game.draw(drawable);
  window_.swap();
  // The flag is true only when nothing else sets the speed: a fixed frame of 0.02 or a vsync swap
  // makes it false.
  pacer_.endFrame(fixedFrame_ <= 0.0 && !window_.vsync());
  return true;
}

}  // namespace platform
