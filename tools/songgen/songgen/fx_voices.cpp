// Transitions: a noise riser that sweeps up into a chorus or drop, and the low boom that lands
// on its first beat.
#include <cmath>

#include "songgen/dsp.h"
#include "songgen/voices.h"

namespace songgen {
namespace {

StereoBuffer riser(const Note& n) {
  const double held = static_cast<double>(n.length) / kSampleRate;
  const auto frames = static_cast<std::size_t>(held * kSampleRate);
  StereoBuffer out(frames);
  // A second seed gives the right side different noise, which makes the riser wide.
  Noise left(n.seed), right(n.seed * 2246822519u + 3u);
  Svf fl, fr;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // A zero-length note yields no frames, so this never divides by zero.
    const double u = t / held;
    // Retuning needs a tangent per filter, so it runs once every 16 samples; the filter state
    // carries over between settings.
    if (i % 16 == 0) {
      // Sweeps exponentially from 300 Hz towards 6000 Hz, passing about 1342 Hz halfway.
      const double centre = 300.0 * std::pow(20.0, u);
      fl.set(centre, 2.0);
      fr.set(centre * 1.05, 2.0);
    }
    fl.process(left.next());
    fr.process(right.next());
    const double env = u * u * n.velocity * edgeGain(t, held, 0.05, 0.02);
    out.left[i] = static_cast<float>(fl.band() * env * 1.5);
    out.right[i] = static_cast<float>(fr.band() * env * 1.5);
  }
  return out;
}

// Lasts two seconds whatever the note's length.
StereoBuffer impact(const Note& n) {
  const double total = 2.0;
  const auto frames = static_cast<std::size_t>(total * kSampleRate);
  StereoBuffer out(frames);
  Noise noise(n.seed);
  OnePole dust;
  dust.set(900.0);
  double phase = 0.0;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The pitch drops from 62 Hz towards 32 Hz. Adding up the phase keeps the sine continuous
    // while its frequency changes.
    phase += (32.0 + 30.0 * std::exp(-t / 0.25)) / kSampleRate;
    phase -= std::floor(phase);
    const double x = std::sin(kTwoPi * phase) * std::exp(-t / 0.6) +
                     dust.lowpass(noise.next()) * 1.5 * std::exp(-t / 0.06);
    const float y = static_cast<float>(x * n.velocity * edgeGain(t, total, 0.002, 0.05));
    out.left[i] = y;
    out.right[i] = y;
  }
  return out;
}

}  // namespace

// Any instrument other than Riser is rendered as an impact.
StereoBuffer renderEffect(const Note& n) {
  return n.instrument == Instrument::Riser ? riser(n) : impact(n);
}

}  // namespace songgen
