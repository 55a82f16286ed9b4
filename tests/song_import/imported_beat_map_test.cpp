// An imported song's beat string and gap filter: every beat kept up to about 154 BPM, every
// other one above, nothing at or before time 0 or in the audio's last quarter second.
#include <gtest/gtest.h>

#include "catalogue/beat_time_string.h"
#include "song_import/imported_beat_map.h"

namespace {

std::vector<double> grid(double bpm, double from, double to) {
  std::vector<double> beats;
  for (double t = from; t < to; t += 60.0 / bpm) beats.push_back(t);
  return beats;
}

TEST(ImportedBeatMap, TheGapFilterSuitsTheTempo) {
  const struct {
    double bpm;
    float distanceBeat;
    double keptShare;
  } cases[] = {
      {96, 0.43f, 1.0},   // 0.7 of 0.625 s
      {150, 0.28f, 1.0},  // 0.7 of 0.4 s, rounded down
      {174, 0.48f, 0.5},  // 1.4 of 0.345 s: every other beat
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bpm);
    const auto beats = grid(c.bpm, 1.0, 61.0);
    const auto map = pulserun::makeImportedBeatMap(beats, 62.0);
    EXPECT_NEAR(map.distanceBeat, c.distanceBeat, 0.011f);
    EXPECT_EQ(map.beats, beats.size());
    EXPECT_NEAR(static_cast<double>(map.kept) / map.beats, c.keptShare, 0.02);
  }
}

TEST(ImportedBeatMap, KeepsOnlyBeatsARunCanReach) {
  const auto map = pulserun::makeImportedBeatMap({-0.004, 0.0, 0.5, 1.0, 1.5, 9.8, 9.9}, 10.0);
  EXPECT_EQ(map.s_TimeBeat, "0.5#1#1.5");
  EXPECT_EQ(parseBeatTimes(map.s_TimeBeat).size(), 3u);
}

}  // namespace
