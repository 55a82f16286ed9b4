#include <memory>
#include <string>

#include "app/game_frame.h"
#include "app/game_session.h"
#include "app/game_window.h"
#include "app/play_window.h"
#include "platform/png_file.h"

namespace pulserun {

int takeScreenshot(const PlayOptions& options, GameRequest& request, std::string_view command,
                   std::ostream& out, std::ostream& err) {
  platform::WindowOptions windowOptions = options.window();
  windowOptions.hidden = true;
  // Exactly the pixels asked for, whatever the screen's scale, and the same with or without a
  // display.
  windowOptions.highDpi = false;
  windowOptions.preferOffscreen = true;
  std::unique_ptr<GameWindow> view = openGameWindow(windowOptions, command, err);
  if (!view) return kBadArguments;
  const engine::Screen drawable = view->window->drawableSize();
  if (drawable.width != options.width || drawable.height != options.height) {
    err << command << ": the window's framebuffer came out " << drawable.width << "x"
        << drawable.height << ", not the " << options.width << "x" << options.height
        << " asked for\n";
    return kBadArguments;
  }

  // The ads keep the World's time, as in `pulserun sim`, so the picture repeats exactly.
  GameSession session(options, request.events, AdTiming{.steadyClock = false, .closeAtEnd = false});
  engine::World& world = session.world();
  world.screen() = drawable;
  session.start(request.songs, request.store, std::move(request.script),
                std::move(request.deployment), request.analytics);
  while (!session.quitRequested() && world.time().unscaledTime() + 1e-9 < *options.at)
    session.advance(engine::planSteps(engine::kStepSeconds));

  // Pictures repeat exactly: full size unless a share is asked for.
  if (options.renderScale && options.renderScale->fixed)
    view->renderer.setRenderScale(*options.renderScale->fixed);
  drawGameFrame(view->renderer, world, drawable, session.ads());
  std::string error;
  const bool written =
      platform::writePng(options.screenshot, drawable.width, drawable.height,
                         view->renderer.readPixels(drawable.width, drawable.height), error);
  session.stopListening();
  if (!written) {
    err << command << ": " << error << "\n";
    return kBadArguments;
  }
  out << session.summary().dump() << "\n";
  return 0;
}

}  // namespace pulserun
