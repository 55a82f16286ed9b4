// The song clock on a scripted device: readings that move in mixing-period steps, frames that
// jitter, a stall, a seek, a steady clock set back, a small error slewed away.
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

TEST(SongClock, NeverGoesBackWhenItsSteadyClockDoes) {
  // The steady clock steps back at 5 s (a clock set back), by less than the snap limit or by
  // more; the sound goes on.
  for (double back : {0.03, 0.5}) {
    audio::SongClock clock;
    double previous = 0.0, heard = 0.0;
    for (int frame = 0; frame <= 10 * 60; ++frame) {
      heard = frame / 60.0;
      const double steady = heard < 5.0 ? heard : heard - back;
      const double smoothed = clock.update(steady, reading(heard), true);
      ASSERT_GE(smoothed, previous) << back << " back, at " << heard << " s heard";
      previous = smoothed;
    }
    EXPECT_NEAR(previous, heard, 0.002) << back << " back: in step with the sound again";
  }
}

TEST(SongClock, SlewsASmallSteadyErrorAwayNoFasterThanItsSlewRate) {
  const double rate = audio::SongClock::Settings{}.maxSlewRate;
  // From 2 s the sound is 30 ms further on, or further back: too little to snap to.
  for (double error : {0.03, -0.03}) {
    auto heardAt = [error](double t) { return t < 2.0 ? t : t + error; };
    audio::SongClock clock;
    double previous = 0.0, t = 0.0;
    for (int frame = 0; frame <= 6 * 60; ++frame) {
      const double now = frame / 60.0;
      const double smoothed = clock.update(now, reading(heardAt(now)), true);
      ASSERT_LE(smoothed - previous, (now - t) * (1.0 + rate) + 1e-9) << error << " at " << now;
      ASSERT_GE(smoothed - previous, (now - t) * (1.0 - rate) - 1e-9) << error << " at " << now;
      previous = smoothed;
      t = now;
    }
    EXPECT_NEAR(previous, heardAt(t), 0.002) << error << " slewed away";
  }
}

}  // namespace
