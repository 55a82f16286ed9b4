#pragma once
// A hidden window on the offscreen video driver, for tests that push SDL events through the
// real event queue: SDL_PushEvent hands them over as they are, without SDL's own translation of
// touches into mouse events.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "platform/window.h"

class HiddenWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::WindowOptions o;
    o.hidden = true;
    platform::Window::Failure failure;
    std::string error;
    window = platform::Window::open(o, failure, error);
    ASSERT_TRUE(window) << error;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { window.reset(); }

  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

  static SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
  }

  std::unique_ptr<platform::Window> window;
};
