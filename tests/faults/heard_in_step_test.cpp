// The run against what the speakers get: the game plays a song with a loud burst on each beat on
// an OpenAL loopback device and keeps the mixer's output; each arrival (the frame that shows the
// runner at a beat) is measured against where that beat's burst starts in the output. The game
// judges its own timing from the song clock (an arrival's timeError); the output must agree with
// it to the millisecond, and with a calibrated audio offset the run must be later against the
// output by exactly that offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "window_game.h"

namespace faults {
namespace {

struct Arrival {
  double againstOutputMs;  // from the start of the beat's burst in the output to the frame shown
  double timeErrorMs;      // what the game's song clock made of the same arrival
  // From the burst's start to the moment the runner reached the arrival point, one unit before
  // the beat's group: the arrival frame shows it up to a frame later, this far past the point.
  double reachedMs;
};

std::vector<Arrival> arrivalsAgainstBursts(int audioOffsetMs, platform::Window& window,
                                           std::optional<SyncRule> sync = {}) {
  WindowGame game(window, {.sound = SongSound::Bursts,
                           .audioOffsetMs = audioOffsetMs,
                           .sync = sync,
                           .keepSound = true});
  const Events events = game.finish();
  EXPECT_EQ(game.summary()["result"], "win");
  const std::vector<std::int64_t> bursts = burstStarts(game.heard());
  EXPECT_GE(bursts.size(), shortSongBeats().size()) << "a burst heard for every beat";
  std::vector<Arrival> arrivals;
  for (const nlohmann::json& e : events) {
    if (e.value("event", "") != "arrival" || bursts.empty()) continue;
    const std::int64_t shown = game.heardAtFrame(e["frame"].get<std::int64_t>());
    EXPECT_GE(shown, 0);
    const auto nearest = std::min_element(bursts.begin(), bursts.end(), [&](auto a, auto b) {
      return std::llabs(a - shown) < std::llabs(b - shown);
    });
    // The beat whose arrival point (15 units a second along, less one) the runner passed.
    const double z = e["z"].get<double>();
    double pastPoint = 1e9;
    for (const double beat : shortSongBeats())
      if (std::abs(z - (15.0 * beat - 1.0)) < std::abs(pastPoint))
        pastPoint = z - (15.0 * beat - 1.0);
    const double againstOutputMs =
        1000.0 * static_cast<double>(shown - *nearest) / WindowGame::kRate;
    arrivals.push_back({againstOutputMs, 1000.0 * e["timeError"].get<double>(),
                        againstOutputMs - 1000.0 * pastPoint / 15.0});
  }
  EXPECT_GE(arrivals.size(), 35u);
  return arrivals;
}

TEST_F(WindowFaultTest, EachArrivalMeetsItsBeatInTheOutputWhereTheSongClockSaysItDoes) {
  std::vector<double> against;
  for (const Arrival& a : arrivalsAgainstBursts(0, *window)) {
    EXPECT_NEAR(a.againstOutputMs, a.timeErrorMs, 1.0);
    against.push_back(std::abs(a.againstOutputMs));
  }
  // And the run keeps within its timing band (±50 ms) of what is heard.
  std::sort(against.begin(), against.end());
  EXPECT_LE(against[against.size() / 2], 50.0);
}

TEST_F(WindowFaultTest, ACalibratedOffsetMakesTheRunThatMuchLaterAgainstTheOutput) {
  for (int offset : {-60, 80}) {
    for (const Arrival& a : arrivalsAgainstBursts(offset, *window))
      EXPECT_NEAR(a.againstOutputMs - a.timeErrorMs, offset, 1.0) << offset << " ms";
  }
}

// The precise sync: every beat is reached within 5 ms of its burst in the output, and with an
// offset of +80 ms every one is reached 80 ± 5 ms later; in each of several runs, not on average.
TEST_F(WindowFaultTest, ThePreciseSyncReachesEveryBeatAsItIsHeardAndMovesByTheOffset) {
  for (int run = 0; run < 2; ++run) {
    for (int offset : {0, 80}) {
      SCOPED_TRACE("run " + std::to_string(run) + ", offset " + std::to_string(offset) + " ms");
      const std::vector<Arrival> arrivals =
          arrivalsAgainstBursts(offset, *window, SyncRule::Precise);
      // The first beats are reached while the runner closes in from where the run began.
      for (std::size_t i = 2; i < arrivals.size(); ++i)
        EXPECT_NEAR(arrivals[i].reachedMs, offset, 5.0) << "arrival " << i;
    }
  }
}

}  // namespace
}  // namespace faults
