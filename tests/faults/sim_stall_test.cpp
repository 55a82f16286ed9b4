// Stalls headless, as `pulserun sim --hitch T:D` injects them: one real frame of D seconds at a
// beat, in fever and in the first fever's freeze, on the virtual clock. The World catches up on a
// quarter of a second of it in steps, the song's clock with it, so the run reaches every beat and
// ends as it would have without the stall.
#include <gtest/gtest.h>

#include <sstream>

#include "app/simulation.h"
#include "run/run_scene.h"
#include "window_game.h"

namespace faults {
namespace {

struct Played {
  Events events;
  nlohmann::json summary;
};

Played simulate(std::vector<std::pair<double, double>> hitches) {
  pulserun::SimOptions o;
  o.scene = scenes::kRunScene;
  o.song = 0;
  o.autoplay = pulserun::Autoplay::Perfect;
  o.bot = true;
  o.hitches = std::move(hitches);
  std::ostringstream out;
  Played p;
  {
    pulserun::Simulation sim(o, &out);
    p.summary = sim.run(shortSong(), nullptr, {}).summary;
  }
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) p.events.push_back(nlohmann::json::parse(line));
  return p;
}

TEST(SimStalls, ARunStalledAtABeatInFeverOrInTheFreezeEndsAsWithoutTheStall) {
  const Played reference = simulate({});
  ASSERT_TRUE(noSkippedArrival(reference.events));
  ASSERT_EQ(reference.summary["result"], "win");
  const nlohmann::json panel = firstEvent(reference.events, "result");
  ASSERT_FALSE(panel.is_null());

  struct Stall {
    const char* where;
    int nth;
    double after;
    double seconds;
  };
  const Stall stalls[] = {
      {"arrival", 10, -0.05, 0.5},  {"arrival", 10, -0.05, 2.0},  {"fever_start", 1, -0.05, 0.5},
      {"fever_start", 2, 0.5, 2.0}, {"hint_freeze", 1, 0.3, 0.5}, {"hint_freeze", 1, 0.3, 2.0},
      {"arrival", 25, -0.05, 5.0},
  };
  for (const Stall& s : stalls) {
    SCOPED_TRACE(std::string(s.where) + " " + std::to_string(s.nth) + ", a frame of " +
                 std::to_string(s.seconds) + " s");
    const nlohmann::json moment = firstEvent(reference.events, s.where, s.nth);
    ASSERT_FALSE(moment.is_null());
    const Played p = simulate({{moment["t"].get<double>() + s.after, s.seconds}});
    EXPECT_TRUE(noSkippedArrival(p.events));
    EXPECT_EQ(judgements(p.events), judgements(reference.events));
    EXPECT_EQ(p.summary["score"], reference.summary["score"]);
    EXPECT_EQ(p.summary["result"], reference.summary["result"]);
    EXPECT_EQ(firstEvent(p.events, "result")["rank"], panel["rank"]);
  }
}

}  // namespace
}  // namespace faults
