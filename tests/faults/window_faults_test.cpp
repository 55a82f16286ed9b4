// The window's platform failing under a run: the sound device goes away, the window is minimised
// and restored (mid-run, in fever, in the first fever's freeze). The run goes on where it was,
// with nothing lost and no arrival skipped, and ends as it would have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "run/current_run.h"
#include "run/flow/pause_menu.h"
#include "window_game.h"

namespace faults {
namespace {

struct Moment {
  const char* where;  // the event it comes at
  int nth;
  double after;  // seconds after that event
};

class WindowPlatformFaults : public WindowFaultTest {
 protected:
  void SetUp() override {
    WindowFaultTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    WindowGame game(*window);
    reference = game.finish();
    ASSERT_TRUE(noSkippedArrival(reference));
    ASSERT_EQ(game.summary()["result"], "win");
  }
  // Plays `game` to `m` of the reference run.
  void playTo(WindowGame& game, const Moment& m) {
    const nlohmann::json e = firstEvent(reference, m.where, m.nth);
    ASSERT_FALSE(e.is_null()) << m.where;
    const double at = e["t"].get<double>() + m.after;
    ASSERT_TRUE(game.playUntil([&] { return game.world().time().time() >= at; }));
  }
  // The run from here on plays as the reference did.
  void endsAsTheReference(WindowGame& game) {
    Events events = game.finish();
    EXPECT_TRUE(noSkippedArrival(events));
    EXPECT_EQ(judgements(events), judgements(reference));
    EXPECT_EQ(game.summary()["result"], "win");
    EXPECT_LT(game.songStepBack(), 1e-6) << "the song's clock went back";
  }

  Events reference;
};

TEST_F(WindowPlatformFaults, ASoundDeviceLostMidSongGoesOnSilentFromWhereTheSongWas) {
  const Moment moments[] = {{"arrival", 10, 0.2}, {"hint_freeze", 1, 0.5}, {"fever_start", 2, 0.3}};
  for (const Moment& m : moments) {
    SCOPED_TRACE(std::string("lost at ") + m.where + " " + std::to_string(m.nth));
    WindowGame game(*window);
    playTo(game, m);
    const double heard = game.songTime();
    game.sound().declareLost("the sound device was disconnected");
    game.frame(WindowGame::kFrame);
    // On the virtual clock from the song time it had reached: one frame on, or held in the freeze.
    const double moved = game.songTime() - heard;
    EXPECT_GE(moved, 0.0);
    EXPECT_LE(moved, WindowGame::kFrame + 1e-6);
    endsAsTheReference(game);
    EXPECT_TRUE(game.sound().lost());
    ASSERT_EQ(game.messages().size(), 1u);
    EXPECT_EQ(game.messages()[0],
              "the sound device was disconnected; the game goes on without sound");
  }
}

TEST_F(WindowPlatformFaults, AMinimisedWindowPausesTheRunAndResumeAfterRestoringGoesOnWhereItWas) {
  const Moment moments[] = {{"arrival", 10, 0.2}, {"hint_freeze", 1, 0.4}, {"fever_start", 2, 0.3}};
  for (const Moment& m : moments) {
    SCOPED_TRACE(std::string("minimised at ") + m.where + " " + std::to_string(m.nth));
    WindowGame game(*window);
    playTo(game, m);
    const double worldTime = game.world().time().unscaledTime();
    const double heard = game.songTime();

    // As a desktop minimises a window: it loses the focus and is minimised.
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    game.frame(WindowGame::kFrame);               // the loop sees it at once
    for (int i = 0; i < 3; ++i) game.frame(2.0);  // the sound card plays on, the song is held
    EXPECT_TRUE(game.windowEvents().paused());
    EXPECT_TRUE(game.pausable().paused());
    EXPECT_EQ(game.world().time().unscaledTime(), worldTime) << "nothing is played minimised";
    EXPECT_EQ(game.songTime(), heard);

    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    game.frame(WindowGame::kFrame);
    EXPECT_FALSE(game.windowEvents().paused());
    EXPECT_FALSE(game.pausable().paused());
    EXPECT_LE(game.world().time().unscaledTime() - worldTime, WindowGame::kFrame + 1e-9);
    game.frame(WindowGame::kFrame);
    EXPECT_NEAR(game.songTime(), heard, 2 * WindowGame::kFrame + 1e-6) << "no jump either way";
    // The run waits on its pause screen for the player, who was away; Resume counts in and
    // the run goes on.
    PauseMenu& pause = currentRun(game.world())->pauseMenu;
    ASSERT_EQ(pause.showing(), PauseMenu::Showing::PauseScreen);
    for (int i = 0; i < 30; ++i) game.frame(WindowGame::kFrame);
    EXPECT_NEAR(game.songTime(), heard, 2 * WindowGame::kFrame + 1e-6) << "held while paused";
    pause.btnResumeClick();
    ASSERT_TRUE(game.playUntil([&] { return pause.showing() == PauseMenu::Showing::Nothing; }));
    // And the sound itself goes on from there: its clock keeps pace with the game's.
    const double played = game.world().time().time();
    const double resumed = game.songTime();
    for (int i = 0; i < 30; ++i) game.frame(WindowGame::kFrame);
    EXPECT_NEAR(game.songTime() - resumed, game.world().time().time() - played, 0.01);
    endsAsTheReference(game);
  }
}

}  // namespace
}  // namespace faults
