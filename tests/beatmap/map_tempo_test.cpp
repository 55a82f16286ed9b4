// A beat map's tempo from times chosen on its eighth notes: the tempo whose eighth-note grid the
// times fit, from a sparse map of quarters, eighths and syncopations.
#include <gtest/gtest.h>

#include "beatmap/map_tempo.h"

namespace {

TEST(MapTempo, FindsTheGridASparseMapIsChosenFrom) {
  for (double bpm : {96.0, 124.0, 150.0}) {
    SCOPED_TRACE(bpm);
    const double eighth = 30.0 / bpm;
    std::vector<double> times;
    // Per bar: the downbeat, an off-beat eighth, the third beat, and a syncopated last eighth.
    for (int bar = 0; bar < 40; ++bar)
      for (int step : {0, 3, 4, 7}) times.push_back(2.0 + (bar * 8 + step) * eighth);
    EXPECT_NEAR(beatmap::estimateMapTempo(times), bpm, 0.1);
  }
  EXPECT_EQ(beatmap::estimateMapTempo({1, 2, 3}), 0.0) << "too few times";
}

}  // namespace
