// A tracker that holds a beat and a half (a syncopated bass every six sixteenths over a kick and
// snare on every beat) is told from one that keeps the beat, on onset curves made of pulses.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "beatmap/dotted_tempo.h"

using namespace beatmap;

namespace {

constexpr double kStep = 128.0 / 44100.0;
constexpr double kSeconds = 60.0;
// The threshold the analysis tracks again at.
constexpr double kDottedBeat = 0.9;

struct Pulse {
  double seconds, height;
};

OnsetCurve pulses(const std::vector<Pulse>& at) {
  OnsetCurve c;
  c.stepSeconds = kStep;
  c.values.assign(static_cast<std::size_t>(kSeconds / kStep), 0.1);
  for (const Pulse& p : at) {
    const auto i = static_cast<std::size_t>(std::lround(c.indexAt(p.seconds)));
    for (std::size_t k = i > 0 ? i - 1 : 0; k <= i + 1 && k < c.size(); ++k)
      c.values[k] = std::max(c.values[k], k == i ? p.height : 0.6 * p.height);
  }
  return c;
}

void addEvery(std::vector<Pulse>& at, double from, double to, double period, double height) {
  for (double t = from; t < to - 1e-9; t += period) at.push_back({t, height});
}

TempoPath constant(double period) {
  return [period](double) { return period; };
}

TEST(DottedTempo, ATrackerAtABeatAndAHalfIsToldFromOneOnTheBeat) {
  const double beat = 60.0 / 167.0;
  std::vector<Pulse> at;
  addEvery(at, 0.5, kSeconds, beat, 10.0);        // kick and snare
  addEvery(at, 0.5, kSeconds, 1.5 * beat, 6.0);   // the syncopated bass
  addEvery(at, 0.5, kSeconds, 0.25 * beat, 2.0);  // sixteenths
  const OnsetCurve onsets = pulses(at);
  EXPECT_GT(dottedBeatRatio(onsets, constant(1.5 * beat)), kDottedBeat);
  EXPECT_LT(dottedBeatRatio(onsets, constant(beat)), kDottedBeat);
}

TEST(DottedTempo, ATrackerOnTheBeatIsLeftAloneThroughATempoStepAndASwing) {
  // 120 BPM, then 150 from 30 s, the path following; eighths swung two to one.
  const double slow = 0.5, fast = 0.4;
  std::vector<Pulse> at;
  addEvery(at, 0.5, 30.0, slow, 10.0);
  addEvery(at, 0.5 + 2 * slow / 3, 30.0, slow, 5.0);
  addEvery(at, 30.0, kSeconds, fast, 10.0);
  addEvery(at, 30.0 + 2 * fast / 3, kSeconds, fast, 5.0);
  const OnsetCurve onsets = pulses(at);
  const TempoPath path = [&](double seconds) { return seconds < 30.0 ? slow : fast; };
  EXPECT_LT(dottedBeatRatio(onsets, path), kDottedBeat);
}

TEST(DottedTempo, SilenceAndACurveShorterThanAStretchGiveNoWord) {
  OnsetCurve silent;
  silent.stepSeconds = kStep;
  silent.values.assign(static_cast<std::size_t>(kSeconds / kStep), 0.0);
  EXPECT_EQ(dottedBeatRatio(silent, constant(0.5)), 0.0);
  OnsetCurve shortCurve = pulses({{0.5, 10.0}});
  shortCurve.values.resize(static_cast<std::size_t>(3.0 / kStep));
  EXPECT_EQ(dottedBeatRatio(shortCurve, constant(0.5)), 0.0);
}

}  // namespace
