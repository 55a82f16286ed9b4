#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (OpenGL ES 3.0 when no core context can
// be made), its entry points through libepoxy. Resizable to any shape, high-DPI aware (the
// drawable is measured in pixels, the window in points), fullscreen on request, vsync where the
// driver allows it. A hidden window serves screenshots.

#include <SDL2/SDL_video.h>

#include <deque>
#include <memory>
#include <string>

#include "engine/input.h"

namespace platform {

struct WindowOptions {
  std::string title = "Pulse Run";
  int width = 540;  // points
  int height = 960;
  bool fullscreen = false;
  bool hidden = false;  // nothing on screen: drawing to read the pixels back
  bool highDpi = true;  // a drawable of the screen's own pixels
  // Use the offscreen driver unless one was asked for (SDL_VIDEODRIVER): the same pixels with a
  // display or without.
  bool preferOffscreen = false;
};

class Window {
 public:
  enum class Failure { None, NoDisplay, Other };

  // Opens the window and makes its context current. On failure null, with `failure` and a
  // one-line `error`. No display means SDL found none to open a window on and nobody asked for
  // an offscreen driver.
  static std::unique_ptr<Window> open(const WindowOptions& options, Failure& failure,
                                      std::string& error);
  // Why a window with `options` plainly cannot open here (no desktop and no driver asked for),
  // before anything else is set up; empty when it may.
  static std::string noDisplay(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The framebuffer's size in pixels, and the window's in points.
  engine::Screen drawableSize() const;
  int widthInPoints() const;
  int heightInPoints() const;

  // Shows the frame; waits while more than two earlier frames are still being drawn.
  void swap();
  // Waits until the GL has finished drawing (for timing frames).
  void finish();
  // Clears the framebuffer to a colour: the cheapest frame there is, for comparison.
  void clear(float red, float green, float blue);
  // The swap waits for the display: nothing else needs to pace the frames.
  bool vsync() const { return vsync_; }
  // Asks for the swap to wait for the display, or not; false when it cannot (an offscreen
  // driver, a driver that refuses), and vsync() then says no.
  bool setVsync(bool on);
  // Fullscreen on or off; on a display with no window manager the window is resized by hand,
  // so its drawable always has the size the game draws at.
  void toggleFullscreen();
  bool fullscreen() const;

  // "OpenGL 4.5 core" or "OpenGL ES 3.2", and the driver's name.
  std::string describe() const;

 private:
  Window(SDL_Window* window, SDL_GLContext context, bool vsync, bool canVsync, bool es);
  void placeByHand(bool fullscreen);
  SDL_Window* window_;
  SDL_GLContext context_;
  bool vsync_;
  bool canVsync_;  // the swap can wait for a display at all
  bool es_;
  int askedWidth_ = 0, askedHeight_ = 0;  // points
  SDL_Rect windowed_{};  // where the window stood before fullscreen, when placed by hand
  static constexpr std::size_t kFramesInFlight = 2;
  std::deque<void*> framesInFlight_;  // the GL's fences (GLsync), oldest first
};

}  // namespace platform
