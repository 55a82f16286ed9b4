// The window's loop feeds the World real frame times, and none while the game is in the
// background: coming back carries on where it stopped, without a jump.
#include "platform/main_loop.h"

#include <gtest/gtest.h>

#include "engine/world.h"
#include "hidden_window_fixture.h"

namespace {

class MainLoopTest : public HiddenWindowTest {
 protected:
  // A clock the test moves by hand.
  platform::FrameClock clock() {
    return platform::FrameClock([this] { return now; });
  }
  platform::MainLoop::Game game() {
    platform::MainLoop::Game g;
    g.advance = [this](double seconds, engine::Screen drawable) {
      world.screen() = drawable;
      world.advance(seconds);
    };
    g.paused = [this](bool paused) { pauses.push_back(paused); };
    return g;
  }

  double now = 100.0;
  engine::World world;
  std::vector<bool> pauses;
};

TEST_F(MainLoopTest, EachFrameFeedsTheRealTimeSinceTheLast) {
  platform::MainLoop loop(*window, clock());
  now += 0.02;
  ASSERT_TRUE(loop.frame(game()));
  EXPECT_NEAR(world.time().unscaledTime(), 0.02, 1e-9);
  EXPECT_EQ(world.time().frameCount(), 2) << "split into steps of at most 1/60 s";
  EXPECT_EQ(world.screen().width, window->drawableSize().width);
}

TEST_F(MainLoopTest, LosingFocusPausesAndComingBackResumesWithoutAJump) {
  platform::MainLoop loop(*window, clock());
  now += 0.01;
  loop.frame(game());
  const double before = world.time().unscaledTime();

  push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  for (int i = 0; i < 3; ++i) {
    now += 5.0;
    ASSERT_TRUE(loop.frame(game()));
  }
  EXPECT_TRUE(loop.paused());
  EXPECT_EQ(world.time().unscaledTime(), before) << "nothing is fed in the background";

  push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  now += 0.01;  // the frame after coming back measures from the moment it came back
  loop.frame(game());
  now += 0.01;
  loop.frame(game());
  EXPECT_FALSE(loop.paused());
  EXPECT_NEAR(world.time().unscaledTime() - before, 0.01, 1e-9);
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(MainLoopTest, MinimisingPausesUntilRestored) {
  platform::MainLoop loop(*window, clock());
  push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  now += 1.0;
  loop.frame(game());
  EXPECT_TRUE(loop.paused());
  push(windowEvent(SDL_WINDOWEVENT_RESTORED));
  now += 0.01;
  loop.frame(game());
  EXPECT_FALSE(loop.paused());
  EXPECT_LT(world.time().unscaledTime(), 0.02);
}

TEST_F(MainLoopTest, TheCloseButtonEndsTheLoop) {
  platform::MainLoop loop(*window, clock());
  push(windowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_FALSE(loop.frame(game()));
}

}  // namespace
