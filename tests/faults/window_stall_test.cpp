// Stalls in the window: a frame that takes far longer than it should (the game's thread held up
// at a beat, in fever, in the first fever's freeze, or a debugger stop) while the sound card plays
// the song on, or stops with the game. The run carries on in step with its music, reaches every
// beat, and ends as it would have without the stall.
#include <gtest/gtest.h>

#include <cmath>

#include "window_game.h"

namespace faults {
namespace {

struct Played {
  Events events;
  nlohmann::json summary;
};

struct Stall {
  const char* where;  // the event the stall comes at
  int nth;
  double after;    // seconds after that event
  double seconds;  // the frame's length
  bool mixerStops;
};

TEST_F(WindowFaultTest, ARunStalledAtABeatInFeverOrInTheFreezeEndsAsWithoutTheStall) {
  Played reference;
  {
    WindowGame game(*window);
    reference.events = game.finish();
    reference.summary = game.summary();
  }
  ASSERT_TRUE(noSkippedArrival(reference.events));
  ASSERT_EQ(reference.summary["result"], "win");
  const std::vector<std::string> expected = judgements(reference.events);

  const Stall stalls[] = {
      {"arrival", 10, -0.05, 0.5, false},    {"arrival", 10, -0.05, 2.0, false},
      {"fever_start", 1, -0.05, 0.5, false}, {"fever_start", 2, 0.5, 2.0, false},
      {"hint_freeze", 1, 0.3, 0.5, false},   {"hint_freeze", 1, 0.3, 2.0, false},
      {"arrival", 25, -0.05, 5.0, false},    {"arrival", 25, -0.05, 5.0, true},
  };
  for (const Stall& s : stalls) {
    SCOPED_TRACE(std::string(s.where) + " " + std::to_string(s.nth) + ", a frame of " +
                 std::to_string(s.seconds) + " s" + (s.mixerStops ? ", the mixer stopped" : ""));
    const nlohmann::json moment = firstEvent(reference.events, s.where, s.nth);
    ASSERT_FALSE(moment.is_null());
    const double at = moment["t"].get<double>() + s.after;
    WindowGame game(*window);
    ASSERT_TRUE(game.playUntil([&] { return game.world().time().time() >= at; }));
    // The song keeps to the game's time across the stall: it moves as far as the game does.
    const double heard = game.songTime();
    const double before = game.world().time().time();
    game.frame(s.seconds, s.mixerStops);
    EXPECT_NEAR(game.songTime() - heard, game.world().time().time() - before, 0.05);
    Events events = game.finish();
    EXPECT_TRUE(noSkippedArrival(events));
    EXPECT_EQ(judgements(events), expected);
    EXPECT_EQ(game.summary()["score"], reference.summary["score"]);
    EXPECT_EQ(game.summary()["result"], "win");
    double worst = 0.0;
    for (const nlohmann::json& e : events)
      if (e["event"] == "arrival") worst = std::max(worst, std::fabs(e["timeError"].get<double>()));
    EXPECT_LT(worst, 0.1) << "the run fell out of step with its music";
    EXPECT_LT(game.songStepBack(), 1e-6) << "the song's clock went back";
  }
}

}  // namespace
}  // namespace faults
