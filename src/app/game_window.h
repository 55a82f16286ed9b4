#pragma once
// A window made ready to draw the game in: the platform's window with its GL context, and the
// renderer on that context. Opening it refuses in one line that names the command: with no
// display, the line points at `pulserun sim`, which plays without one.

#include <memory>
#include <ostream>
#include <string_view>

#include "platform/window.h"
#include "render/renderer.h"

namespace pulserun {

struct GameWindow {
  std::unique_ptr<platform::Window> window;
  render::Renderer renderer;  // after the window: gone before its context
};

// False, with the line on `err`, when a window plainly cannot open here (no display at all):
// checked before anything else is set up, so nothing is made for a window that never shows.
bool displayAvailable(const platform::WindowOptions& options, std::string_view command,
                      std::ostream& err);

// Null when it cannot be opened; the reason is on `err`.
std::unique_ptr<GameWindow> openGameWindow(const platform::WindowOptions& options,
                                           std::string_view command, std::ostream& err);

}  // namespace pulserun
