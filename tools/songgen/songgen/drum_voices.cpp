// Drums, all synthesised: a kick from a falling sine, snares and claps from filtered noise over a
// short tone, hats and cymbals from high-passed noise. With `chip` they come out square and
// stepped, as an old console's sound chip made them.
#include <algorithm>
#include <cmath>

#include "songgen/dsp.h"
#include "songgen/scale.h"
#include "songgen/voices.h"

namespace songgen {
namespace {

std::size_t framesFor(double seconds) {
  return static_cast<std::size_t>(seconds * kSampleRate);
}

// Pans a mono sound into a stereo buffer.
StereoBuffer panned(const std::vector<float>& mono, float pan) {
  StereoBuffer out(mono.size());
  const PanGains g = panGains(pan);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    out.left[i] = mono[i] * g.left;
    out.right[i] = mono[i] * g.right;
  }
  return out;
}

// The length is five decay times, where the envelope is down to about 0.7%, but at most one
// second.
std::vector<float> kick(const Note& n, const DrumSound& s) {
  const double total = std::min(1.0, s.kickDecay * 5.0);
  std::vector<float> out(framesFor(total));
  Noise noise(n.seed);
  OnePole clickFilter;
  clickFilter.set(3500.0);
  double phase = 0.0;
  const double drive = s.kickDrive;
  // Dividing by tanh(drive) brings a full-scale body back to 1 whatever the drive, which must not
  // be zero.
  const double norm = std::tanh(drive);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double hz = s.kickEndHz + (s.kickStartHz - s.kickEndHz) * std::exp(-t / s.kickPitchDecay);
    // Phase is summed sample by sample because the pitch keeps falling; computing it from t times
    // the current hz would bend the sweep. Wrapping it to 0..1 also serves the square wave's
    // half-cycle test.
    phase += hz / kSampleRate;
    phase -= std::floor(phase);
    double body = s.chip ? (phase < 0.5 ? 1.0 : -1.0) * 0.6 : std::sin(kTwoPi * phase);
    double amp = std::exp(-t / s.kickDecay);
    if (s.chip) amp = std::floor(amp * 8.0) / 8.0 + 0.02;  // stepped, as a 3-bit volume
    // The envelope sits inside the tanh, so the loud start is driven hardest and the tail rings
    // cleaner. The click is added afterwards and stays undistorted.
    body = std::tanh(drive * body * amp) / norm;
    const double click = clickFilter.lowpass(noise.next()) * s.kickClick * std::exp(-t / 0.004);
    out[i] = static_cast<float>((body + click) * n.velocity * edgeGain(t, total, 0.001, 0.01));
  }
  return out;
}

// snareTone scales the tone fully but takes away at most half the noise: at 1 the rattle still has
// half its level, at 0 only noise is left.
std::vector<float> snare(const Note& n, const DrumSound& s) {
  const double total = std::min(0.9, s.snareDecay * 5.0);
  std::vector<float> out(framesFor(total));
  Noise noise(n.seed);
  Svf filter;
  filter.set(s.snareCutoff, 0.7);
  OnePole air;  // a real snare's wires stop well short of the top octave
  air.set(9000.0);
  double phase = 0.0;
  float held = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The tone starts 40% sharp and settles within a few hundredths of a second: 200 Hz would
    // begin at 280.
    const double hz = s.snareToneHz * (1.0 + 0.4 * std::exp(-t / 0.01));
    phase += hz / kSampleRate;
    phase -= std::floor(phase);
    const double tone = std::sin(kTwoPi * phase) * std::exp(-t / 0.045) * s.snareTone;
    float white = noise.next();
    if (s.chip) {
      // Noise is drawn for every sample but only each fourth value is used, held for four samples.
      if (i % 4 == 0) held = white;  // a coarser noise clock
      white = held;
    }
    filter.process(white);
    const double rattle =
        air.lowpass(filter.high()) * std::exp(-t / s.snareDecay) * (1.0 - s.snareTone * 0.5);
    out[i] = static_cast<float>((tone + rattle) * n.velocity * edgeGain(t, total, 0.001, 0.01));
  }
  return out;
}

std::vector<float> clap(const Note& n) {
  const double total = 0.6;
  std::vector<float> out(framesFor(total));
  Noise noise(n.seed);
  Svf filter;
  filter.set(1200.0, 1.4);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Three quick slaps, then the room.
    double env = 0.0;
    // Slaps start at 0, 11 and 22 ms, each rising in 0.4 ms. Taking the maximum instead of the sum
    // keeps overlapping slaps from exceeding 1.
    for (double at : {0.0, 0.011, 0.022}) {
      if (t >= at)
        env = std::max(env, std::min(1.0, (t - at) / 0.0004) * std::exp(-(t - at) / 0.005));
    }
    // The tail enters at 0.6 with the third slap and fades far more slowly, so it takes over once
    // that slap has died down.
    if (t >= 0.022) env = std::max(env, 0.6 * std::exp(-(t - 0.022) / 0.13));
    filter.process(noise.next());
    out[i] =
        static_cast<float>(filter.band() * 2.2 * env * n.velocity * edgeGain(t, total, 0.0, 0.02));
  }
  return out;
}

// Two sines an octave apart, the upper one quieter and shorter, under a brief burst of band-passed
// noise. The pitches are fixed, so the phase can come straight from t.
std::vector<float> rim(const Note& n) {
  const double total = 0.12;
  std::vector<float> out(framesFor(total));
  Noise noise(n.seed);
  Svf filter;
  filter.set(3200.0, 2.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double tone = std::sin(kTwoPi * 820.0 * t) * std::exp(-t / 0.014) +
                        0.5 * std::sin(kTwoPi * 1640.0 * t) * std::exp(-t / 0.008);
    filter.process(noise.next());
    const double snap = filter.band() * std::exp(-t / 0.01);
    out[i] =
        static_cast<float>((tone * 0.8 + snap) * n.velocity * edgeGain(t, total, 0.0005, 0.01));
  }
  return out;
}

// Hats, shakers, rides and crashes: noise through a high-pass, with a decay of their own.
std::vector<float> metal(const Note& n, const DrumSound& s, double cutoff, double decay,
                         double attack, double q, bool band) {
  // Decay is counted from the end of the attack, so the attack is added to the length: the
  // shaker's 0.05 and 0.006 give 0.256 seconds.
  const double total = std::min(3.0, decay * 5.0 + attack);
  std::vector<float> out(framesFor(total));
  Noise noise(n.seed);
  Svf filter;
  filter.set(cutoff, q);
  OnePole air;
  air.set(15000.0);
  float held = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    float white = noise.next();
    if (s.chip) {
      if (i % 3 == 0) held = white;
      white = held;
    }
    filter.process(white);
    // The envelope stays at 1 during the attack; the attack time is handed to edgeGain below,
    // never as less than half a millisecond.
    const double env = t < attack ? 1.0 : std::exp(-(t - attack) / decay);
    // The band output skips the air filter, which only softens the high-passed sounds.
    const float x = band ? filter.band() : air.lowpass(filter.high());
    out[i] = static_cast<float>(x * env * n.velocity *
                                edgeGain(t, total, std::max(attack, 0.0005), 0.01));
  }
  return out;
}

// The note's pitch sets the resting tone, and the hit starts 1.6 times higher. Without the kick's
// normalising, tanh(1.4) limits the peak to about 0.89.
std::vector<float> tom(const Note& n) {
  const double total = 0.5;
  std::vector<float> out(framesFor(total));
  const double base = midiToHz(n.pitch);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    phase += base * (1.0 + 0.6 * std::exp(-t / 0.03)) / kSampleRate;
    phase -= std::floor(phase);
    out[i] = static_cast<float>(std::tanh(1.4 * std::sin(kTwoPi * phase) * std::exp(-t / 0.16)) *
                                n.velocity * edgeGain(t, total, 0.001, 0.02));
  }
  return out;
}

// A crash in stereo: each side its own noise, so the cymbal is wide.
StereoBuffer crash(const Note& n) {
  Note left = n, right = n;
  // The right seed is derived from the left, so the sides differ yet the same note always renders
  // the same crash.
  right.seed = n.seed * 2654435761u + 17u;
  // A default DrumSound is used, so the song's own drum settings do not reach the crash.
  DrumSound plain;
  const std::vector<float> l = metal(left, plain, 3800.0, 0.55, 0.0, 0.6, false);
  const std::vector<float> r = metal(right, plain, 3800.0, 0.55, 0.0, 0.6, false);
  StereoBuffer out(l.size());
  for (std::size_t i = 0; i < l.size(); ++i) {
    // A fifth of each side is mixed into the other. Both sides share decay and attack, so their
    // lengths match and one index serves both. The note's pan is not applied.
    out.left[i] = l[i] * 0.8f + r[i] * 0.2f;
    out.right[i] = r[i] * 0.8f + l[i] * 0.2f;
  }
  return out;
}

}  // namespace

StereoBuffer renderDrum(const Note& n, const DrumSound& s) {
  switch (n.instrument) {
    case Instrument::Kick:
      return panned(kick(n, s), n.pan);
    case Instrument::Snare:
      return panned(snare(n, s), n.pan);
    case Instrument::Clap:
      return panned(clap(n), n.pan);
    case Instrument::Rim:
      return panned(rim(n), n.pan);
    case Instrument::ClosedHat:
      return panned(metal(n, s, s.hatCutoff, s.hatDecay, 0.0, 0.7, false), n.pan);
    case Instrument::OpenHat:
      // The open hat is filtered a tenth lower than the closed one: a cutoff of 8000 becomes 7200.
      return panned(metal(n, s, s.hatCutoff * 0.9, s.openDecay, 0.0, 0.7, false), n.pan);
    case Instrument::Shaker:
      return panned(metal(n, s, 5500.0, 0.05, 0.006, 1.2, true), n.pan);
    case Instrument::Ride:
      return panned(metal(n, s, 5200.0, 0.35, 0.0, 3.0, true), n.pan);
    case Instrument::Crash:
      return crash(n);
    case Instrument::Tom:
      return panned(tom(n), n.pan);
    default:
      // Instruments that are not drums give an empty buffer, not an error.
      return StereoBuffer();
  }
}

}  // namespace songgen
