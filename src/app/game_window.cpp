/*
 * Opens the game's window and sets up the renderer on it, writing one line with the reason to
 * `err` wherever that stops. displayAvailable asks the platform without opening a window;
 * openGameWindow opens the window first and initialises the renderer second. Both report a missing
 * display through sayNoDisplay, so the wording is the same.
 */
#include "app/game_window.h"

#include <string>

#include "platform/data_dir.h"

namespace pulserun {

namespace {

void sayNoDisplay(std::string_view command, const std::string& why, std::ostream& err) {
  err << command << ": " << why
      << "; 'pulserun sim' plays the game without one (see 'pulserun sim --help')\n";
}

}  // namespace

bool displayAvailable(const platform::WindowOptions& options, std::string_view command,
                      std::ostream& err) {
  const std::string why = platform::Window::noDisplay(options);
  if (!why.empty()) sayNoDisplay(command, why, err);
  return why.empty();
}

std::unique_ptr<GameWindow> openGameWindow(const platform::WindowOptions& options,
                                           std::string_view command, std::ostream& err) {
  auto game = std::make_unique<GameWindow>();
  platform::Window::Failure failure = platform::Window::Failure::None;
  std::string error;
  game->window = platform::Window::open(options, failure, error);
  if (!game->window) {
    if (failure == platform::Window::Failure::NoDisplay)
      sayNoDisplay(command, error, err);
    else
      err << command << ": cannot open a window: " << error << "\n";
    return nullptr;
  }
  // Linked shader programs are kept for the next launch: with them it starts sooner and smaller.
  if (const std::filesystem::path cache = platform::defaultCacheDir(); !cache.empty())
    game->renderer.keepProgramsIn(cache / "programs");
  // On failure the unique_ptr destroys the half-made GameWindow, renderer before window, so the
  // caller gets either a ready pair or null.
  if (!game->renderer.init(error)) {
    err << command << ": cannot draw with " << game->window->describe() << ": " << error << "\n";
    return nullptr;
  }
  return game;
}

}  // namespace pulserun
