// The grid never makes a steady tracker worse: where the chain and a steady tracker agree, or
// disagree with no clear word from the onsets, the result is the tracker's; the chain's own beats
// stay only where the onsets under them are clearly the stronger, or where the tracker is not
// steady. Fixtures are onset curves made of pulses at known moments.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "beatmap/tracker_agreement.h"

using namespace beatmap;

namespace {

constexpr double kStep = 128.0 / 44100.0;

// A curve over `seconds` with a pulse of `height` at each of `at` (three values wide, as a
// real onset is).
OnsetCurve pulses(double seconds, const std::vector<std::pair<double, double>>& at) {
  OnsetCurve c;
  c.stepSeconds = kStep;
  c.values.assign(static_cast<std::size_t>(seconds / kStep), 0.1);
  for (const auto& [t, height] : at) {
    const auto i = static_cast<std::size_t>(std::lround(c.indexAt(t)));
    for (std::size_t k = i > 0 ? i - 1 : 0; k <= i + 1 && k < c.size(); ++k)
      c.values[k] = std::max(c.values[k], k == i ? height : 0.6 * height);
  }
  return c;
}

std::vector<double> grid(double from, double to, double period) {
  std::vector<double> beats;
  for (double t = from; t < to - 1e-9; t += period) beats.push_back(t);
  return beats;
}

std::vector<std::pair<double, double>> all(const std::vector<double>& beats, double height) {
  std::vector<std::pair<double, double>> out;
  for (double t : beats) out.emplace_back(t, height);
  return out;
}

void expectSame(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "beat " << i;
}

TEST(TrackerAgreement, ASteadyTrackerBeatListStaysAsItIs) {
  const std::vector<double> tracker = grid(0.5, 30.0, 0.5);
  // Beats and off-beats sound alike (a hat on every eighth): the onsets cannot tell the phase.
  const OnsetCurve onsets = pulses(31.0, all(grid(0.5, 30.0, 0.25), 10.0));
  // The chain agrees for ten seconds, then slips half a beat, then comes back.
  std::vector<double> chain;
  for (double t : tracker) chain.push_back(t >= 10.0 && t < 20.0 ? t + 0.25 : t);
  expectSame(keepSteadyTracker(chain, tracker, onsets), tracker);
  // Agreeing beats are the chain's own (they sit closer to the sound).
  std::vector<double> close;
  for (double t : tracker) close.push_back(t + 0.004);
  expectSame(keepSteadyTracker(close, tracker, onsets), close);
}

TEST(TrackerAgreement, TheChainKeepsItsBeatsOnlyOnClearlyStrongerOnsets) {
  const std::vector<double> truth = grid(0.5, 30.0, 0.5);
  // Strong beats, weak off-beats; the tracker runs half a beat off after 12 s.
  std::vector<std::pair<double, double>> at = all(truth, 20.0);
  for (double t : truth) at.emplace_back(t + 0.25, 8.0);
  const OnsetCurve onsets = pulses(31.0, at);
  std::vector<double> tracker;
  for (double t : truth) tracker.push_back(t >= 12.0 ? t + 0.25 : t);
  expectSame(keepSteadyTracker(truth, tracker, onsets), truth);
  // A tracker that drops beats is not steady there, even on equal onsets.
  const OnsetCurve even = pulses(31.0, all(grid(0.5, 30.0, 0.25), 10.0));
  std::vector<double> stumbling;
  for (std::size_t i = 0; i < truth.size(); ++i)
    if (truth[i] < 12.0 || i % 3 != 0)
      stumbling.push_back(truth[i] < 12.0 ? truth[i] : truth[i] + 0.25);
  expectSame(keepSteadyTracker(truth, stumbling, even), truth);
}

TEST(TrackerAgreement, AChainThatDriftsOffASteadyTrackerToTheEndReturnsToIt) {
  // From 20 s the chain runs 4 % fast to the song's end, on onsets as strong as the tracker's:
  // its last agreeing beat is already a little off, which must not make the tracker look
  // unsteady. (Beats that still agree are the chain's own.)
  const std::vector<double> tracker = grid(0.5, 40.0, 0.5);
  std::vector<double> chain = grid(0.5, 20.0, 0.5);
  for (double t : grid(20.0, 40.0, 0.48)) chain.push_back(t);
  std::vector<std::pair<double, double>> at = all(tracker, 10.0);
  for (double t : chain) at.emplace_back(t, 10.0);
  const std::vector<double> kept = keepSteadyTracker(chain, tracker, pulses(41.0, at));
  ASSERT_EQ(kept.size(), tracker.size());
  for (std::size_t i = 0; i < kept.size(); ++i)
    EXPECT_NEAR(kept[i], tracker[i], 0.075) << "beat " << i;
}

TEST(TrackerAgreement, ALongIntroAndATempoChangeFollowTheSteadyTracker) {
  // Sixteen seconds of intro at 80 BPM, then 160 BPM: the tracker follows both; the chain took
  // the song's tempo for the intro too and put a beat between each two of it, on nothing.
  const std::vector<double> intro = grid(1.0, 16.5, 0.75);
  const std::vector<double> song = grid(16.75, 45.0, 0.375);
  std::vector<double> tracker = intro;
  tracker.insert(tracker.end(), song.begin(), song.end());
  std::vector<std::pair<double, double>> at = all(intro, 12.0);
  for (double t : song) at.emplace_back(t, 12.0);
  const OnsetCurve onsets = pulses(46.0, at);
  std::vector<double> chain;
  for (double t : intro) {
    chain.push_back(t);
    chain.push_back(t + 0.375);
  }
  chain.insert(chain.end(), song.begin(), song.end());
  expectSame(keepSteadyTracker(chain, tracker, onsets), tracker);
  // The tracker's beats before the chain's first (in the silence before the music) stay out.
  const std::vector<double> late(chain.begin() + 8, chain.end());
  const std::vector<double> kept = keepSteadyTracker(late, tracker, onsets);
  ASSERT_FALSE(kept.empty());
  EXPECT_NEAR(kept.front(), late.front(), 1e-9);
}

TEST(TrackerAgreement, ATrackerAtTwiceOrHalfTheTempoIsComparedAtTheChainsOctave) {
  const std::vector<double> chain = grid(0.5, 30.0, 0.5);
  const OnsetCurve onsets = pulses(31.0, all(chain, 10.0));
  expectSame(keepSteadyTracker(chain, grid(0.5, 30.0, 1.0), onsets), chain);
  expectSame(keepSteadyTracker(chain, grid(0.5, 30.0, 0.25), onsets), chain);
  // Tempi not a power of two apart say nothing: the chain stays.
  expectSame(keepSteadyTracker(chain, grid(0.5, 30.0, 0.75), onsets), chain);
}

}  // namespace
