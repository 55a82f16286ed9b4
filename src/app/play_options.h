#pragma once
// What `pulserun play` is asked for: the game's options, and the window's.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/game_options.h"
#include "platform/window.h"
#include "render/render_scale.h"

namespace pulserun {

struct PlayOptions : GameOptions {
  int width = 540;  // the window, in points
  int height = 960;
  bool fullscreen = false;
  // The 3D scene's share of the window: fixed, or adapting; none given: the stored setting.
  std::optional<render::RenderScaleSetting> renderScale;
  // A screenshot: the picture at game time `at`, in fixed steps, to this PNG file.
  std::filesystem::path screenshot;
  std::optional<double> at;
  // Hidden, for measuring: this many frames as fast as they draw, then the figures.
  std::optional<int> benchFrames;
  // With benchFrames: each pass of the frame timed on its own (the GL finished after each).
  bool benchPasses = false;
  // A replay of the session is written here; `replayArgs` are the options it is played with.
  std::filesystem::path record;
  std::vector<std::string> replayArgs;
  // Stalls to try the game's recovery by hand: at game time T the window's thread sleeps D
  // seconds (the sound card plays on), once each.
  std::vector<std::pair<double, double>> stalls;

  // The window these options ask for: its size and whether it fills the screen.
  platform::WindowOptions window() const {
    platform::WindowOptions w;
    w.width = width;
    w.height = height;
    w.fullscreen = fullscreen;
    return w;
  }
};

}  // namespace pulserun
