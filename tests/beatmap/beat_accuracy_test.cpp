// The measure the benchmark and the tests use: as many pairs of a found and a true beat within the
// tolerance as can be made, each beat in one pair at most.
#include <gtest/gtest.h>

#include "beatmap/beat_accuracy.h"

using beatmap::measureBeats;

namespace {

TEST(BeatAccuracy, MatchesEachBeatOnceWithinTheTolerance) {
  struct Case {
    const char* name;
    std::vector<double> found, truth;
    std::size_t matched;
    double f;
  };
  const Case cases[] = {
      {"all on time", {1, 2, 3, 4}, {1, 2, 3, 4}, 4, 1.0},
      {"just inside and just outside 70 ms", {1.069, 2.071}, {1, 2}, 1, 0.5},
      {"double tempo: half are extra", {1, 1.5, 2, 2.5}, {1, 2}, 2, 2.0 / 3.0},
      {"two found near one true beat claim it once", {0.99, 1.01}, {1}, 1, 2.0 / 3.0},
      {"nothing found", {}, {1, 2}, 0, 0.0},
      // Pairing the closest first (1.04 with 1) would leave 0.94 and 1.10 without a partner.
      {"as many pairs as can be made", {0.94, 1.04}, {1, 1.10}, 2, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto a = measureBeats(c.found, c.truth);
    EXPECT_EQ(a.matched, c.matched);
    EXPECT_NEAR(a.fMeasure, c.f, 1e-9);
  }
}

TEST(BeatAccuracy, OffsetsAreMedianOverTheMatchedPairs) {
  const auto a = measureBeats({1.010, 2.002, 2.996, 5.0}, {1, 2, 3, 4});
  EXPECT_NEAR(a.medianAbsOffset, 0.004, 1e-9);  // of 10, 2 and 4 ms
  EXPECT_NEAR(a.medianOffset, 0.002, 1e-9);     // of +10, +2 and -4 ms
}

}  // namespace
