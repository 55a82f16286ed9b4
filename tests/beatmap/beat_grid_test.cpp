// The grid's second look at a stretch where only one sound a bar starts (a breakdown): the chain
// may have kept a tempo of its own there, and the gap gets the beats the tempo around it says.
#include <gtest/gtest.h>

#include "beatmap/beat_grid.h"

using namespace beatmap;

namespace {

struct Grid {
  std::vector<GridBeat> beats;
  std::vector<bool> attacks;
  void add(double seconds, bool attack) {
    beats.push_back({.seconds = seconds, .strength = 1, .level = 1, .height = 10, .onOnset = true});
    attacks.push_back(attack);
  }
};

// Twelve beats at `period` with a sound on each, three bars of four beats that each start with a
// sound and hold `chainBeats` evenly chained beats in all, then twelve beats again.
Grid breakdown(double period, int chainBeats) {
  Grid g;
  double t = 0;
  for (int k = 0; k < 12; ++k, t += period) g.add(t, true);
  const double bar = 4 * period;
  for (int b = 0; b < 3; ++b, t += bar) {
    g.add(t, true);
    for (int k = 1; k < chainBeats; ++k) g.add(t + bar * k / chainBeats, false);
  }
  for (int k = 0; k < 12; ++k, t += period) g.add(t, true);
  return g;
}

TEST(BeatGrid, ABreakdownGetsTheBeatsOfTheTempoAroundIt) {
  struct Case {
    const char* name;
    int chainBeats;  // in each breakdown bar
  };
  const Case cases[] = {
      {"three a bar: the chain took a dotted tempo", 3},
      {"five a bar: faster than the music", 5},
      {"four a bar: the chain was right", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Grid g = breakdown(0.75, c.chainBeats);
    const std::vector<GridBeat> out = recountSparseGaps(g.beats, g.attacks);
    ASSERT_EQ(out.size(), 12u + 3u * 4u + 12u);
    for (std::size_t k = 0; k < out.size(); ++k)
      EXPECT_NEAR(out[k].seconds, 0.75 * static_cast<double>(k), 1e-9) << k;
  }
}

TEST(BeatGrid, AGapThatHoldsNoWholeNumberOfBeatsIsLeftAsChained) {
  // A bar and a half between two sounds: nothing says how many beats the chain should have had.
  // The chain's gaps there are off the tempo (0.42 s against 0.5), but 5.5 s to 6.75 s holds two
  // and a half beats.
  Grid g;
  for (int k = 0; k < 12; ++k) g.add(0.5 * k, true);
  g.add(5.5 + 1.25 / 3, false);
  g.add(5.5 + 2.5 / 3, false);
  for (int k = 0; k < 12; ++k) g.add(6.75 + 0.5 * k, true);
  const std::vector<GridBeat> out = recountSparseGaps(g.beats, g.attacks);
  ASSERT_EQ(out.size(), g.beats.size());
  for (std::size_t k = 0; k < out.size(); ++k) EXPECT_EQ(out[k].seconds, g.beats[k].seconds);
}

}  // namespace
