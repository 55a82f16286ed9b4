// The beats move half a beat only when, between them, the kick-and-bass and the snare-and-chord
// bands both get clearly louder than on them. Fixtures are band energies made of bursts at known
// moments.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "beatmap/beat_phase.h"

using namespace beatmap;

namespace {

constexpr double kStep = 128.0 / 44100.0;
constexpr double kSeconds = 30.0;
constexpr double kBeat = 0.48;  // 125 BPM

struct Burst {
  double seconds, level;
};

// An energy curve: a floor, and at each burst a sound that starts at its level and decays over
// a tenth of a second.
OnsetCurve energy(const std::vector<Burst>& bursts) {
  OnsetCurve c;
  c.stepSeconds = kStep;
  c.values.assign(static_cast<std::size_t>(kSeconds / kStep), 0.01);
  for (const Burst& b : bursts)
    for (std::size_t i = static_cast<std::size_t>(std::ceil(c.indexAt(b.seconds)));
         i < c.size() && c.secondsAt(static_cast<double>(i)) < b.seconds + 0.1; ++i)
      c.values[i] += b.level * (1.0 - (c.secondsAt(static_cast<double>(i)) - b.seconds) / 0.1);
  return c;
}

std::vector<double> beatsFrom(double first) {
  std::vector<double> beats;
  for (double t = first; t < kSeconds - 1.0; t += kBeat) beats.push_back(t);
  return beats;
}

std::vector<Burst> every(double first, double period, double level) {
  std::vector<Burst> out;
  for (double t = first; t < kSeconds - 0.5; t += period) out.push_back({t, level});
  return out;
}

std::vector<Burst> joined(std::vector<Burst> a, const std::vector<Burst>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void expectBeats(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "beat " << i;
}

TEST(BeatPhase, AChainOnTheOffBeatHatsMovesOntoTheKick) {
  // A four-to-the-floor kick with a bass that swells on every eighth, chords on the beat and hats
  // on the off-beats (as loud in the spectrum's change as the beat, far quieter in energy).
  BandOnsets bands;
  bands.lowEnergy = energy(joined(every(1.0, kBeat, 10.0), every(1.0, kBeat / 2, 1.0)));
  bands.midEnergy = energy(joined(every(1.0, kBeat, 3.0), every(1.0, kBeat / 2, 0.5)));
  bands.highEnergy = energy(every(1.0 + kBeat / 2, kBeat, 5.0));
  const std::vector<double> onKick = beatsFrom(1.0), onHats = beatsFrom(1.0 + kBeat / 2);
  std::vector<double> moved;  // each half way to the next: on the kick after it
  for (double t : onHats) moved.push_back(t + kBeat / 2);
  expectBeats(onTheLouderPhase(onHats, bands), moved);
  expectBeats(onTheLouderPhase(onKick, bands), onKick);
}

TEST(BeatPhase, OneBandAloneLouderOffTheBeatDoesNotMoveIt) {
  // A rock beat: kicks on beats one and three and on the "and" before three, the snare on two
  // and four. The low band is the louder between the beats, the snare band on them.
  std::vector<Burst> kicks, snares;
  for (double bar = 1.0; bar < kSeconds - 2.5; bar += 4 * kBeat) {
    kicks.push_back({bar, 10.0});
    kicks.push_back({bar + 1.5 * kBeat, 10.0});
    kicks.push_back({bar + 2.5 * kBeat, 10.0});
    kicks.push_back({bar + 3.5 * kBeat, 10.0});
    snares.push_back({bar + kBeat, 8.0});
    snares.push_back({bar + 3 * kBeat, 8.0});
  }
  BandOnsets bands;
  bands.lowEnergy = energy(kicks);
  bands.midEnergy = energy(snares);
  bands.highEnergy = energy(every(1.0, kBeat / 2, 2.0));
  const std::vector<double> beats = beatsFrom(1.0);
  expectBeats(onTheLouderPhase(beats, bands), beats);
}

}  // namespace
