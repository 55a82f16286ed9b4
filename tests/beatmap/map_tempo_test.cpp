// A beat map's tempo from times chosen on its notes: the tempo whose sixteenth-note grid the
// times fit, from sparse maps of quarters and syncopated eighths, of many sixteenths (which
// also fit the eighths of twice the tempo), and of beats with swung fills (which fit one and a
// half times the tempo nearly as well).
#include <gtest/gtest.h>

#include <vector>

#include "beatmap/map_tempo.h"

namespace {

struct MapCase {
  const char* what;
  double bpm;
  std::vector<int> sixteenths;  // the steps of one bar of sixteenths the map uses
  std::vector<int> fill = {};   // and those of every fourth bar's fill
  double swing = 0.0;           // how late an odd sixteenth comes, in sixteenths
};

TEST(MapTempo, FindsTheGridASparseMapIsChosenFrom) {
  const MapCase cases[] = {
      {"quarters and syncopated eighths", 96, {0, 6, 8, 14}},
      {"quarters and syncopated eighths", 124, {0, 6, 8, 14}},
      {"quarters and syncopated eighths", 150, {0, 6, 8, 14}},
      {"a dub bar of sixteenths and off-beats", 80, {0, 3, 6, 8, 10, 11, 14}},
      {"a drum and bass bar with a sixteenth pickup", 176, {0, 4, 8, 12, 15}},
      {"beats with a fill of swung sixteenths", 88, {0, 4, 8, 12}, {13, 14, 15}, 0.22},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.bpm));
    const double sixteenth = 15.0 / c.bpm;
    std::vector<double> times;
    for (int bar = 0; bar < 40; ++bar) {
      std::vector<int> steps = c.sixteenths;
      if (bar % 4 == 3) steps.insert(steps.end(), c.fill.begin(), c.fill.end());
      for (int step : steps)
        times.push_back(2.0 + (bar * 16 + step + (step % 2 ? c.swing : 0.0)) * sixteenth);
    }
    EXPECT_NEAR(beatmap::estimateMapTempo(times), c.bpm, 0.1);
  }
  EXPECT_EQ(beatmap::estimateMapTempo({1, 2, 3}), 0.0) << "too few times";
}

}  // namespace
