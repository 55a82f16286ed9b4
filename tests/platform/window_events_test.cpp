// The window's events: what the frame sees of the window going to the background and back (each
// change in order, the touches let go), and the close button.
#include "platform/window_events.h"

#include <gtest/gtest.h>

#include "hidden_window_fixture.h"

namespace {

// Queues synthetic SDL events, lets WindowEvents take them in through poll() or
// waitInBackground(), and checks what a frame would then see. paused() tells the present state,
// while takePauseChanges() hands over the changes in order and empties the list. Each test builds
// its own WindowEvents on the fixture's window, so no pause carries over.
class WindowEventsTest : public HiddenWindowTest {
 protected:
  static SDL_Event mouseButton(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 10;
    return e;
  }
};

TEST_F(WindowEventsTest, EachPollMeasuresTheDrawable) {
  platform::WindowEvents events(*window);
  ASSERT_TRUE(events.poll());
  EXPECT_EQ(events.drawable().width, window->drawableSize().width);
  EXPECT_EQ(events.drawable().height, window->drawableSize().height);
  EXPECT_FALSE(events.paused());
  EXPECT_TRUE(events.takePauseChanges().empty());
}

TEST_F(WindowEventsTest, LosingFocusPausesLetsGoOfTouchesAndComingBackResumes) {
  platform::WindowEvents events(*window);
  push(mouseButton(SDL_MOUSEBUTTONDOWN));
  ASSERT_TRUE(events.poll());
  // The press has to reach a step before focus goes, so that a touch is held and there is
  // something to cancel.
  ASSERT_EQ(events.input().takeStep(1.0 / 60).touches.size(), 1u);

  push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  ASSERT_TRUE(events.poll());
  EXPECT_TRUE(events.paused());
  const auto released = events.input().takeStep(1.0 / 60).touches;
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0].phase, engine::TouchPhase::Cancelled) << "the phone takes the touch away";

  push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  // The focus event is queued before the wait, so the wait has something to wake it.
  ASSERT_TRUE(events.waitInBackground());
  EXPECT_FALSE(events.paused());
  // Nothing took the changes after the earlier poll, so both are still here, oldest first.
  EXPECT_EQ(events.takePauseChanges(), (std::vector<bool>{true, false}));
  EXPECT_TRUE(events.takePauseChanges().empty());
}

TEST_F(WindowEventsTest, MinimisingPausesUntilRestored) {
  platform::WindowEvents events(*window);
  push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  events.poll();
  EXPECT_TRUE(events.paused());
  push(windowEvent(SDL_WINDOWEVENT_RESTORED));
  events.poll();
  EXPECT_FALSE(events.paused());
  EXPECT_EQ(events.takePauseChanges(), (std::vector<bool>{true, false}));
}

TEST_F(WindowEventsTest, TheCloseButtonEndsTheLoop) {
  platform::WindowEvents events(*window);
  push(windowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_FALSE(events.poll());
}

}  // namespace
