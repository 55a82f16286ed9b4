#pragma once
// Small signal-processing pieces the instruments are built from: a noise source, band-limited
// oscillators, a state-variable filter and a one-pole filter. Everything runs at kSampleRate.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "songgen/audio_buffer.h"

namespace songgen {

inline constexpr double kTwoPi = 6.283185307179586;

// White noise in [-1, 1] from a 32-bit xorshift, seeded per note.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) * (2.0f / 4294967296.0f) - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// The polyBLEP correction that takes the alias out of a waveform's jump at phase 0.
inline double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

enum class Wave;

// A band-limited oscillator; the phase runs from 0 to 1.
class Oscillator {
 public:
  explicit Oscillator(double phase = 0.0) : phase_(phase) {}
  // One sample at `hz`; `width` is the pulse's duty cycle.
  float next(Wave wave, double hz, double width = 0.5);

 private:
  double phase_;
};

// Andrew Simper's trapezoidal state-variable filter: stable while its cutoff moves.
class Svf {
 public:
  void set(double cutoffHz, double q);
  // Returns the low-pass output; band() and high() are the other two of the same step.
  float process(float x);
  float band() const { return band_; }
  float high() const { return high_; }

 private:
  double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, k_ = 1.0;
  double ic1_ = 0.0, ic2_ = 0.0;
  float band_ = 0.0f, high_ = 0.0f;
};

class OnePole {
 public:
  void set(double cutoffHz) { a_ = 1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate); }
  float lowpass(float x) { return z_ += static_cast<float>(a_) * (x - z_); }
  float highpass(float x) { return x - lowpass(x); }

 private:
  double a_ = 1.0;
  float z_ = 0.0f;
};

// A gain that rises from 0 over `attack` seconds and falls to 0 over the last `release` seconds
// of `total`: what keeps every note edge free of clicks.
inline float edgeGain(double t, double total, double attack, double release) {
  double g = 1.0;
  if (attack > 0.0 && t < attack) g = t / attack;
  const double left = total - t;
  if (release > 0.0 && left < release) g = std::min(g, std::max(0.0, left / release));
  return static_cast<float>(g);
}

}  // namespace songgen
