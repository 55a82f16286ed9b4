/*
 * Computes one sample per call for the oscillator and the filter. Each object keeps its own phase
 * or integrator memory between calls, so a separate instance is needed per signal, and Svf::set
 * must run before process does anything useful.
 */
#include "songgen/dsp.h"

#include <algorithm>

#include "songgen/style.h"

namespace songgen {

float Oscillator::next(Wave wave, double hz, double width) {
  // The cap keeps polyBlep's two zones from overlapping and lets a single subtraction wrap the
  // phase.
  const double dt = std::min(hz / kSampleRate, 0.45);
  double out = 0.0;
  switch (wave) {
    case Wave::Sine:
      out = std::sin(kTwoPi * phase_);
      break;
    case Wave::Saw:
      out = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
      break;
    case Wave::Triangle:
      // Its harmonics fall with the square of their number: little alias to take out.
      out = 1.0 - 4.0 * std::fabs(phase_ - 0.5);
      break;
    case Wave::Square:
    case Wave::Pulse: {
      const double w = wave == Wave::Pulse ? width : 0.5;
      out = phase_ < w ? 1.0 : -1.0;
      out += polyBlep(phase_, dt);
      // Shifts the falling edge to phase 0, where polyBlep expects a jump: with w 0.25, phase 0.1
      // becomes 0.85.
      double down = phase_ - w;
      if (down < 0.0) down += 1.0;
      out -= polyBlep(down, dt);
      break;
    }
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return static_cast<float>(out);
}

void Svf::set(double cutoffHz, double q) {
  // Staying below half the sample rate keeps the tangent finite and positive.
  const double fc = std::clamp(cutoffHz, 10.0, kSampleRate * 0.45);
  const double g = std::tan(3.141592653589793 * fc / kSampleRate);
  k_ = 1.0 / std::max(q, 0.1);
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

float Svf::process(float x) {
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  band_ = static_cast<float>(v1);
  high_ = static_cast<float>(x - k_ * v1 - v2);
  return static_cast<float>(v2);
}

}  // namespace songgen
