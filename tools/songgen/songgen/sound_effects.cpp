#include "songgen/sound_effects.h"

#include <cmath>
#include <cstdint>

namespace songgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A pitched blip: a sine gliding down from `startHz` to `endHz`, with a 1 ms attack (no click at
// its edge) and an exponential decay, plus a breath of filtered noise at the start.
void addBlip(StereoBuffer& out, std::size_t at, double startHz, double endHz, double seconds,
             float gain, std::uint32_t seed) {
  const auto frames = static_cast<std::size_t>(seconds * kSampleRate);
  double phase = 0.0;
  std::uint32_t noise = seed;
  float lowpass = 0.0f;
  for (std::size_t i = 0; i < frames && at + i < out.frames(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double share = t / seconds;
    const double hz = endHz + (startHz - endHz) * std::exp(-8.0 * share);
    phase += 2.0 * kPi * hz / kSampleRate;
    const double attack = std::min(1.0, t / 0.001);
    const double decay = std::exp(-6.0 * share);
    noise = noise * 1664525u + 1013904223u;
    const float white = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    lowpass += 0.3f * (white - lowpass);
    const double breath = lowpass * std::exp(-60.0 * t);
    const auto v = static_cast<float>(gain * attack * decay * (std::sin(phase) + 0.25 * breath));
    out.left[at + i] += v;
    out.right[at + i] += v;
  }
}

}  // namespace

StereoBuffer buttonClick() {
  StereoBuffer out(static_cast<std::size_t>(0.08 * kSampleRate));
  addBlip(out, 0, 1400.0, 700.0, 0.07, 0.45f, 7);
  return out;
}

Metronome metronome(double bpm, int beats) {
  const double beat = 60.0 / bpm;
  Metronome m;
  m.sound = StereoBuffer(static_cast<std::size_t>((beats + 1.5) * beat * kSampleRate));
  for (int i = 0; i < beats; ++i) {
    const double at = (i + 1) * beat;
    // Whole samples, so the beat times are exact.
    const auto frame = static_cast<std::size_t>(std::llround(at * kSampleRate));
    m.beats.push_back(static_cast<double>(frame) / kSampleRate);
    const bool bar = i % 4 == 0;
    addBlip(m.sound, frame, bar ? 2000.0 : 1500.0, bar ? 1600.0 : 1100.0, 0.05, 0.5f,
            static_cast<std::uint32_t>(i + 1));
  }
  return m;
}

}  // namespace songgen
