#include "platform/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string_view>

#include "platform/driver_allocations.h"
#include "platform/unmanaged_x11_window.h"

namespace platform {

namespace {

// Drivers that draw without a screen: a window on them shows nothing.
bool drawsNowhere(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

std::string askedDriver() {
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (hint && *hint) return hint;
  const char* env = std::getenv("SDL_VIDEODRIVER");
  return env ? env : "";
}

const char* kNoDisplay =
    "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";

bool set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

struct Attempt {
  int profile, major, minor;
};

SDL_Window* createWindow(const WindowOptions& o, const Attempt& a) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);  // nothing draws with a stencil
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                          o.height, flags);
}

}  // namespace

std::string Window::noDisplay(const WindowOptions& o) {
  // Without either there is no desktop to show a window on; probing for one would only print
  // the probes' own complaints.
  if (o.preferOffscreen || !askedDriver().empty() || set("DISPLAY") || set("WAYLAND_DISPLAY"))
    return {};
  return kNoDisplay;
}

std::unique_ptr<Window> Window::open(const WindowOptions& o, Failure& failure, std::string& error) {
  failure = Failure::None;
  DriverAllocations driver;
  if (std::string why = noDisplay(o); !why.empty()) {
    failure = Failure::NoDisplay;
    error = why;
    return nullptr;
  }
  if (o.preferOffscreen && askedDriver().empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  const std::string asked = askedDriver();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    failure = asked.empty() ? Failure::NoDisplay : Failure::Other;
    error = asked.empty() ? std::string(kNoDisplay)
                          : "the video driver '" + asked + "' did not start: " + SDL_GetError();
    return nullptr;
  }
  // SDL falls back to a driver without a screen by itself; a player who did not ask for one
  // would wait for a window that never shows.
  const char* videoDriver = SDL_GetCurrentVideoDriver();
  if (!o.hidden && asked.empty() && videoDriver && drawsNowhere(videoDriver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    failure = Failure::NoDisplay;
    error = kNoDisplay;
    return nullptr;
  }
  // Gamepads are welcome but not needed.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // Music dropped on the window is imported; a dragged text is no file and stays out.
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
  SDL_EventState(SDL_DROPBEGIN, SDL_ENABLE);
  SDL_EventState(SDL_DROPCOMPLETE, SDL_ENABLE);
  SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);

  const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
                              {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
  std::string why;
  for (const Attempt& a : attempts) {
    SDL_Window* window = createWindow(o, a);
    if (!window) {
      why = SDL_GetError();
      continue;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
      why = SDL_GetError();
      SDL_DestroyWindow(window);
      continue;
    }
    // Offscreen swaps return at once, so they never wait for a display either.
    const bool canVsync = !(videoDriver && drawsNowhere(videoDriver));
    const bool vsync = SDL_GL_SetSwapInterval(1) == 0 && canVsync;
    auto opened = std::unique_ptr<Window>(
        new Window(window, context, vsync, canVsync, a.profile == SDL_GL_CONTEXT_PROFILE_ES));
    opened->askedWidth_ = o.width;
    opened->askedHeight_ = o.height;
    if (o.fullscreen && unmanagedX11Window(window)) opened->placeByHand(true);
    return opened;
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  failure = Failure::Other;
  error = "no OpenGL 3.3 core or OpenGL ES 3.0 context could be made: " + why;
  return nullptr;
}

Window::Window(SDL_Window* window, SDL_GLContext context, bool vsync, bool canVsync, bool es)
    : window_(window), context_(context), vsync_(vsync), canVsync_(canVsync), es_(es) {}

bool Window::setVsync(bool on) {
  const bool done = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
  vsync_ = on && done && canVsync_;
  return vsync_ == on;
}

Window::~Window() {
  for (void* frame : framesInFlight_)
    if (frame) glDeleteSync(static_cast<GLsync>(frame));
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

engine::Screen Window::drawableSize() const {
  engine::Screen s;
  SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
  return s;
}

int Window::widthInPoints() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int Window::heightInPoints() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}

void Window::swap() {
  SDL_GL_SwapWindow(window_);
  // At most two frames queued in the driver: a swap that waits for nothing (an offscreen
  // driver, vsync off) would otherwise let frames pile up, and the memory they hold with them.
  framesInFlight_.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  while (framesInFlight_.size() > kFramesInFlight) {
    auto oldest = static_cast<GLsync>(framesInFlight_.front());
    framesInFlight_.pop_front();
    if (oldest) {
      constexpr GLuint64 kOneSecond = 1'000'000'000;  // a hung driver is not waited on forever
      glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kOneSecond);
      glDeleteSync(oldest);
    }
  }
}

void Window::finish() {
  glFinish();
}

void Window::clear(float red, float green, float blue) {
  const engine::Screen s = drawableSize();
  glViewport(0, 0, s.width, s.height);
  glClearColor(red, green, blue, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::toggleFullscreen() {
  const bool entering = !fullscreen();
  const bool byHand = unmanagedX11Window(window_);
  if (byHand && entering) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  }
  SDL_SetWindowFullscreen(window_, entering ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (byHand) placeByHand(entering);
}

// Without a window manager nobody resizes the window for a switch, though SDL takes it for
// resized at once: it is placed by hand on the whole screen, or back where it stood (a window
// that started fullscreen comes back at the size asked for, in the screen's middle).
void Window::placeByHand(bool fullscreen) {
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) != 0) return;
  SDL_Rect place = windowed_;
  if (fullscreen)
    place = screen;
  else if (place.w <= 0 || place.h <= 0)
    place = {screen.x + (screen.w - askedWidth_) / 2, screen.y + (screen.h - askedHeight_) / 2,
             askedWidth_, askedHeight_};
  placeX11Window(window_, place);
}

std::string Window::describe() const {
  const int version = epoxy_gl_version();
  std::string text = es_ ? "OpenGL ES " : "OpenGL ";
  text += std::to_string(version / 10) + "." + std::to_string(version % 10);
  if (!es_) text += " core";
  if (const char* driver = SDL_GetCurrentVideoDriver()) text += std::string(" on ") + driver;
  return text;
}

}  // namespace platform
