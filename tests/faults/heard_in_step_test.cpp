// The run against what the speakers get: the game plays a song with a loud burst on each beat on
// an OpenAL loopback device and keeps the mixer's output; each arrival (the frame that shows the
// runner at a beat) is measured against where that beat's burst starts in the output. The game
// judges its own timing from the song clock (an arrival's timeError); the output must agree with
// it to the millisecond, and with a calibrated audio offset the run must be later against the
// output by exactly that offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "window_game.h"

namespace faults {
namespace {

struct Arrival {
  double againstOutputMs;  // from the start of the beat's burst in the output to the frame shown
  double timeErrorMs;      // what the game's song clock made of the same arrival
};

std::vector<Arrival> arrivalsAgainstBursts(int audioOffsetMs, platform::Window& window) {
  WindowGame game(window,
                  {.sound = SongSound::Bursts, .audioOffsetMs = audioOffsetMs, .keepSound = true});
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
    arrivals.push_back({1000.0 * static_cast<double>(shown - *nearest) / WindowGame::kRate,
                        1000.0 * e["timeError"].get<double>()});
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

}  // namespace
}  // namespace faults
