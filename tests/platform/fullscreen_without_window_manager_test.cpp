// Fullscreen on an X display where no window manager runs (an Xvfb of the test's own, with
// nothing else on it): nobody acts on the request there, so the window must be resized by hand.
// The window then really covers the screen, the drawable the game lays out for is the window's
// real size, and leaving fullscreen puts the window back where it stood. Skipped where Xvfb is
// not installed.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/window.h"
// Last: the X11 headers define names (None, Status, Bool) that would clash with the ones above.
#include <SDL2/SDL_syswm.h>

namespace {

// An Xvfb on a display number it picks itself, stopped with the test.
class BareXDisplay {
 public:
  BareXDisplay() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    server_ = fork();
    if (server_ == 0) {
      close(pipeEnds[0]);
      const std::string fd = std::to_string(pipeEnds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1400x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeEnds[1]);
    char number[16] = {};
    // Xvfb writes its display number once it takes connections.
    const ssize_t got = server_ > 0 ? read(pipeEnds[0], number, sizeof number - 1) : -1;
    close(pipeEnds[0]);
    if (got > 0) display_ = ":" + std::string(number, static_cast<std::size_t>(got - 1));
    // On a loaded machine the server may take a moment more before a client gets in.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!display_.empty() && std::chrono::steady_clock::now() < until) {
      if (Display* client = XOpenDisplay(display_.c_str())) {
        XCloseDisplay(client);
        reachable_ = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~BareXDisplay() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
  const std::string& name() const { return display_; }
  bool reachable() const { return reachable_; }

 private:
  pid_t server_ = -1;
  std::string display_;
  bool reachable_ = false;
};

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Geometry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Geometry& g) {
  return out << g.width << "x" << g.height << " at " << g.x << "," << g.y;
}

class FullscreenWithoutWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (display.name().empty()) GTEST_SKIP() << "no Xvfb to start a display of the test's own";
    if (!display.reachable())
      GTEST_SKIP() << "the test's own display " << display.name() << " took no client in 10 s";
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  void TearDown() override { window.reset(); }

  void open(bool fullscreen) {
    platform::WindowOptions o;
    o.fullscreen = fullscreen;
    platform::Window::Failure failure;
    std::string error;
    window = platform::Window::open(o, failure, error);
    ASSERT_TRUE(window) << error;
    sdlWindow = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdlWindow, nullptr);
    settle();
  }

  // The window as the X server has it.
  Geometry onTheServer() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    XWindowAttributes attributes;
    XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes);
    ::Window child;
    Geometry g{0, 0, attributes.width, attributes.height};
    XTranslateCoordinates(info.info.x11.display, info.info.x11.window,
                          DefaultRootWindow(info.info.x11.display), 0, 0, &g.x, &g.y, &child);
    return g;
  }
  Geometry drawable() const {
    const engine::Screen s = window->drawableSize();
    return {onTheServer().x, onTheServer().y, s.width, s.height};
  }
  // Lets SDL take in what the server says, as the game's frames do: a fifth of a second, or on a
  // loaded machine as long as the server takes to show `expected` (at most five seconds).
  void settle(std::optional<Geometry> expected = std::nullopt) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (int i = 0; i < 20 || (expected && onTheServer() != *expected &&
                               std::chrono::steady_clock::now() < until);
         ++i) {
      SDL_PumpEvents();
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  BareXDisplay display;
  std::unique_ptr<platform::Window> window;
  SDL_Window* sdlWindow = nullptr;
};

TEST_F(FullscreenWithoutWindowManager, TheWindowCoversTheScreenAndComesBackWhereItStood) {
  ASSERT_NO_FATAL_FAILURE(open(false));
  const Geometry windowed = onTheServer();
  ASSERT_EQ(windowed.width, 540);
  ASSERT_EQ(windowed.height, 960);

  window->toggleFullscreen();
  settle(Geometry{0, 0, 1280, 1400});
  EXPECT_TRUE(window->fullscreen());
  EXPECT_EQ(onTheServer(), (Geometry{0, 0, 1280, 1400}));
  EXPECT_EQ(drawable(), onTheServer()) << "the game lays out for the window it draws into";

  window->toggleFullscreen();
  settle(windowed);
  EXPECT_FALSE(window->fullscreen());
  EXPECT_EQ(onTheServer(), windowed);
  EXPECT_EQ(drawable(), onTheServer());
}

TEST_F(FullscreenWithoutWindowManager, AWindowStartedFullscreenCoversTheScreenFromTheStart) {
  ASSERT_NO_FATAL_FAILURE(open(true));
  settle(Geometry{0, 0, 1280, 1400});
  EXPECT_EQ(onTheServer(), (Geometry{0, 0, 1280, 1400}));
  EXPECT_EQ(drawable(), onTheServer());

  window->toggleFullscreen();
  settle(Geometry{370, 220, 540, 960});
  EXPECT_EQ(onTheServer(), (Geometry{370, 220, 540, 960})) << "the size asked for, in the middle";
  EXPECT_EQ(drawable(), onTheServer());
}

}  // namespace
