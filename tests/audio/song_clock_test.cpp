// The song clock on a scripted device: readings that move in mixing-period steps, frames that
// jitter, a stall, a seek.
#include "audio/song_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr double kPeriod = 1024.0 / 44100.0;  // one mixing period, about 23 ms

// What a mixer reports: the position heard, advanced only once per period.
double reading(double heard) {
  return std::floor(heard / kPeriod) * kPeriod;
}

struct Trace {
  std::vector<double> errors;  // smoothed - heard, after the first second
  bool backwards = false;
};

// Frames of 1/60 s ± `jitter` over `seconds`; `heardAt` gives the position heard at steady time t.
template <class Heard>
Trace play(double seconds, double jitter, Heard heardAt, audio::SongClock& clock) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> wobble(-jitter, jitter);
  Trace trace;
  double previous = -1.0;
  for (double t = 0.0; t < seconds; t += 1.0 / 60 + wobble(random)) {
    const double heard = heardAt(t);
    const double smoothed = clock.update(t, reading(heard), true);
    if (smoothed < previous - 1e-12) trace.backwards = true;
    previous = smoothed;
    if (t > 1.0) trace.errors.push_back(smoothed - heard);
  }
  return trace;
}

double percentileAbs(std::vector<double> v, double p) {
  for (double& x : v) x = std::fabs(x);
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

TEST(SongClock, FollowsASteppedDeviceWithinTwoMillisecondsAndNeverRunsBackwards) {
  struct Case {
    const char* name;
    double jitter;
  };
  for (const Case& c : {Case{"steady frames", 0.0}, Case{"jittery frames", 0.004}}) {
    audio::SongClock clock;
    Trace trace = play(
        60.0, c.jitter, [](double t) { return t; }, clock);
    EXPECT_FALSE(trace.backwards) << c.name;
    EXPECT_LE(percentileAbs(trace.errors, 0.99), 0.002) << c.name;
  }
}

TEST(SongClock, AStalledDeviceHoldsTheClockInsteadOfRunningAway) {
  // The sound stops for 0.3 s at t = 10 (an underrun) and goes on from where it was.
  auto heard = [](double t) { return t < 10.0 ? t : (t < 10.3 ? 10.0 : t - 0.3); };
  audio::SongClock clock;
  Trace trace = play(20.0, 0.0, heard, clock);
  EXPECT_FALSE(trace.backwards);
  const double worst = percentileAbs(trace.errors, 1.0);
  const double maxLag = audio::SongClock::Settings{}.maxLag;
  EXPECT_LE(worst, maxLag + 1.0 / 60) << "never further ahead than a stall shows, and a frame";
  EXPECT_LE(std::fabs(trace.errors.back()), 0.002) << "back in step after the stall";
}

TEST(SongClock, ASeekJumpsAndAPauseHolds) {
  audio::SongClock clock;
  double t = 0.0;
  for (; t < 2.0; t += 1.0 / 60) clock.update(t, reading(t), true);
  // Seek back to 0.5 s: announced, so the clock goes back with it.
  clock.restart();
  EXPECT_NEAR(clock.update(t, 0.5, true), 0.5, 1e-9);
  // Seek forward without a word: a jump beyond the snap limit is followed at once.
  EXPECT_NEAR(clock.update(t + 1.0 / 60, 30.0, true), 30.0, 1e-9);
  // Paused: the clock holds while steady time goes on.
  const double held = clock.update(t + 0.1, 30.0, false);
  EXPECT_DOUBLE_EQ(clock.update(t + 5.0, 30.0, false), held);
}

}  // namespace
