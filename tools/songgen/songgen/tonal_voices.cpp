// Pitched instruments: bass, pad, the chord voices (electric piano, pluck, stab, organ, chip
// pulse), lead and arpeggio. A note sustains for its length, then rings out through a release;
// filters that move are updated every few samples, which no ear can tell from every sample.
#include <algorithm>
#include <cmath>

#include "songgen/dsp.h"
#include "songgen/rng.h"
#include "songgen/scale.h"
#include "songgen/voices.h"

namespace songgen {
namespace {

constexpr std::size_t kControlPeriod = 16;  // samples between filter updates

struct Span {
  std::size_t frames;
  double held;   // seconds the note is held
  double total;  // held + release
};

// The frame count includes the release, so a voice that loops over it also renders the ring-out
// after the note is let go.
Span span(const Note& n, double release) {
  const double held = static_cast<double>(n.length) / kSampleRate;
  return {static_cast<std::size_t>((held + release) * kSampleRate), held, held + release};
}

StereoBuffer panned(const std::vector<float>& mono, float pan) {
  StereoBuffer out(mono.size());
  const PanGains g = panGains(pan);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    out.left[i] = mono[i] * g.left;
    out.right[i] = mono[i] * g.right;
  }
  return out;
}

// The phase depends only on the note's seed and the voice number, so voices of one note start
// apart from each other yet a repeated render matches.
double startPhase(const Note& n, int voice) {
  Rng rng(n.seed + static_cast<std::uint64_t>(voice) * 7919u);
  return rng.uniform();
}

std::vector<float> bass(const Note& n, const BassSound& s) {
  const Span sp = span(n, 0.03);
  std::vector<float> out(sp.frames);
  const double hz = midiToHz(n.pitch);
  Oscillator main(0.0), second(startPhase(n, 1)), sub(0.0);
  Svf filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    if (i % kControlPeriod == 0) {
      // The cutoff starts envOctaves above its base and falls back to it: with 2 octaves the
      // factor is 4 at the start and about 1.67 after one envDecay.
      const double open = std::pow(2.0, s.envOctaves * std::exp(-t / s.envDecay));
      filter.set(s.cutoff * open, s.resonance);
    }
    double x = main.next(s.wave, hz);
    // The second saw is about 12 cents sharp, so the two drift in and out of phase slowly: at 55
    // Hz, roughly once in 2.6 seconds. Halving the sum keeps the level near that of one
    // oscillator.
    if (s.reese) x = 0.5 * (x + second.next(Wave::Saw, hz * 1.0069));
    // The sub joins after the filter, so closing the cutoff never thins out the fundamental.
    const double y = filter.process(static_cast<float>(x)) + s.sub * sub.next(Wave::Sine, hz);
    // Velocity multiplies outside the tanh. Inside it, loud notes would saturate more than soft
    // ones, and the mixer could no longer scale one render to other velocities.
    out[i] =
        static_cast<float>(std::tanh(1.2 * y) * n.velocity * edgeGain(t, sp.total, 0.003, 0.03));
  }
  return out;
}

// Builds a stereo stack of detuned oscillators, each with its own place in the field, so it does
// not go through panned(). The voices are summed per side before filtering, which needs just two
// filters however many voices there are.
StereoBuffer pad(const Note& n, const PadSound& s) {
  const Span sp = span(n, s.release);
  StereoBuffer out(sp.frames);
  const int voices = std::max(1, s.voices);
  std::vector<Oscillator> osc;
  std::vector<double> hz;
  std::vector<PanGains> pans;
  for (int v = 0; v < voices; ++v) {
    // Spread runs evenly from -1 to 1: three voices with 10 cents of detune sit at -10, 0 and +10
    // cents, panned -0.6, 0 and +0.6 around the note. A single voice is a separate case because
    // the formula would divide by zero.
    const double spread = voices == 1 ? 0.0 : (2.0 * v / (voices - 1) - 1.0);
    osc.emplace_back(startPhase(n, v));
    hz.push_back(midiToHz(n.pitch + spread * s.detuneCents / 100.0));
    pans.push_back(panGains(std::clamp(n.pan + static_cast<float>(spread) * 0.6f, -1.0f, 1.0f)));
  }
  Svf left, right;
  // Detuned voices add up in power rather than amplitude, so the gain falls with the square root:
  // four voices get half.
  const double gain = n.velocity / std::sqrt(static_cast<double>(voices));
  // The number 99 keeps the sweep's phase apart from the oscillators', which use the numbers from
  // 0 up.
  const double lfoPhase = startPhase(n, 99);
  for (std::size_t i = 0; i < sp.frames; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    if (i % kControlPeriod == 0) {
      // The cutoff drifts between 0.75 and 1.25 times its setting, one cycle in about 6.7 seconds.
      // Both sides share the sweep but keep their own filter state.
      const double sweep = 1.0 + 0.25 * std::sin(kTwoPi * (0.15 * t + lfoPhase));
      left.set(s.cutoff * sweep, 0.8);
      right.set(s.cutoff * sweep, 0.8);
    }
    double l = 0.0, r = 0.0;
    for (int v = 0; v < voices; ++v) {
      const double x =
          osc[static_cast<std::size_t>(v)].next(s.wave, hz[static_cast<std::size_t>(v)]);
      l += x * pans[static_cast<std::size_t>(v)].left;
      r += x * pans[static_cast<std::size_t>(v)].right;
    }
    const double env = gain * edgeGain(t, sp.total, s.attack, s.release);
    out.left[i] = static_cast<float>(left.process(static_cast<float>(l)) * env);
    out.right[i] = static_cast<float>(right.process(static_cast<float>(r)) * env);
  }
  return out;
}

// Two-operator FM: an electric piano's tine (ratio 1) or a bell (ratio 3.5).
std::vector<float> fm(const Note& n, double ratio, double index, double indexDecay, double decay,
                      double release) {
  const Span sp = span(n, release);
  std::vector<float> out(sp.frames);
  const double hz = midiToHz(n.pitch);
  double carrier = 0.0, modulator = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The added 0.2 leaves a little modulation once the bright attack has faded, so a long note
    // does not end as a plain sine.
    const double depth = index * std::exp(-t / indexDecay) + 0.2;
    const double x = std::sin(kTwoPi * carrier + depth * std::sin(kTwoPi * modulator));
    carrier += hz / kSampleRate;
    modulator += hz * ratio / kSampleRate;
    // Dropping whole cycles leaves the sine unchanged and keeps the phase small and precise. The
    // modulator wraps on its own count, so a ratio such as 3.5 causes no jump.
    carrier -= std::floor(carrier);
    modulator -= std::floor(modulator);
    out[i] = static_cast<float>(x * std::exp(-t / decay) * n.velocity *
                                edgeGain(t, sp.total, 0.002, release));
  }
  return out;
}

// A saw (or pulse) through a low-pass that closes quickly after the attack.
std::vector<float> plucked(const Note& n, Wave wave, double cutoff, double decay, int voices,
                           double release) {
  const Span sp = span(n, release);
  std::vector<float> out(sp.frames);
  std::vector<Oscillator> osc;
  for (int v = 0; v < voices; ++v) osc.emplace_back(startPhase(n, v));
  const double hz = midiToHz(n.pitch);
  Svf filter;
  // A pulse skips the filter, so the cutoff argument has no effect on it.
  const bool filtered = wave != Wave::Pulse;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    if (filtered && i % kControlPeriod == 0) {
      // The factor starts at 2.95, is about 1.37 after 0.07 seconds and settles at 0.45, below the
      // given cutoff.
      filter.set(cutoff * (0.45 + 2.5 * std::exp(-t / 0.07)), 1.0);
    }
    double x = 0.0;
    for (int v = 0; v < voices; ++v) {
      // Voices are spaced 0.4 percent apart around the true pitch: two of them play at 0.998 and
      // 1.002 times hz.
      const double detune = voices == 1 ? 1.0 : 1.0 + 0.004 * (v - (voices - 1) * 0.5);
      x += osc[static_cast<std::size_t>(v)].next(wave, hz * detune, 0.25);
    }
    // Averaging keeps the level independent of the voice count, which must be at least 1.
    x /= voices;
    const double y = filtered ? filter.process(static_cast<float>(x)) : x * 0.6;
    out[i] = static_cast<float>(y * std::exp(-t / decay) * n.velocity *
                                edgeGain(t, sp.total, 0.002, release));
  }
  return out;
}

std::vector<float> organ(const Note& n, double decay) {
  const Span sp = span(n, 0.04);
  std::vector<float> out(sp.frames);
  const double hz = midiToHz(n.pitch);
  constexpr double kDrawbars[] = {1.0, 0.55, 0.3, 0.15};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double x = 0.0;
    // Harmonics 1 to 4 are computed straight from t, which works because the pitch stays fixed for
    // the whole note.
    for (int h = 0; h < 4; ++h) x += kDrawbars[h] * std::sin(kTwoPi * hz * (h + 1) * t);
    x += 0.4 * std::sin(kTwoPi * hz * 3.0 * t) * std::exp(-t / 0.04);  // the key's percussion
    // The level falls from full to 35 percent and stays there, so a held chord keeps sounding,
    // unlike the plucked voices, which fade towards nothing.
    out[i] = static_cast<float>(x * 0.5 * (0.35 + 0.65 * std::exp(-t / decay)) * n.velocity *
                                edgeGain(t, sp.total, 0.003, 0.04));
  }
  return out;
}

std::vector<float> lead(const Note& n, const LeadSound& s) {
  const Span sp = span(n, s.release);
  std::vector<float> out(sp.frames);
  Oscillator osc(0.0), octave(0.25);
  Svf filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Vibrato comes in once the note has spoken.
    const double depth = s.vibrato * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
    // Vibrato depth is zero until 0.15 seconds and full at 0.35. Since the pitch moves with every
    // sample, hz is worked out inside the loop here and not once before it.
    const double hz = midiToHz(n.pitch + depth * std::sin(kTwoPi * 5.5 * t));
    if (i % kControlPeriod == 0) filter.set(s.cutoff * (1.0 + 1.5 * std::exp(-t / 0.2)), 0.9);
    double x = osc.next(s.wave, hz, 0.25);
    // A square an octave below thickens the saw; the weights add up to 1, so the mix stays within
    // the range of its parts.
    if (s.wave == Wave::Saw) x = 0.75 * x + 0.25 * octave.next(Wave::Square, hz * 0.5);
    const double y = s.wave == Wave::Pulse ? x * 0.6 : filter.process(static_cast<float>(x));
    const double sustain = 0.8 + 0.2 * std::exp(-t / 0.3);
    out[i] =
        static_cast<float>(y * sustain * n.velocity * edgeGain(t, sp.total, s.attack, s.release));
  }
  return out;
}

}  // namespace

// Picks the voice and its fixed settings from the style. Mono voices are panned here, while the
// pad returns its own stereo. An instrument with no case gives an empty buffer.
StereoBuffer renderTonal(const Note& n, const Style& style) {
  switch (n.instrument) {
    case Instrument::Bass:
      return panned(bass(n, style.bassSound), n.pan);
    case Instrument::Pad:
      return pad(n, style.padSound);
    case Instrument::Chord: {
      const ChordSound& c = style.chordSound;
      switch (c.voice) {
        case ChordVoice::Keys:
          return panned(fm(n, 1.0, 1.6, 0.5, c.decay, 0.15), n.pan);
        case ChordVoice::Pluck:
          return panned(plucked(n, Wave::Saw, c.cutoff, c.decay, 1, 0.05), n.pan);
        case ChordVoice::Stab:
          return panned(plucked(n, Wave::Saw, c.cutoff, c.decay, 2, 0.06), n.pan);
        case ChordVoice::Organ:
          return panned(organ(n, c.decay), n.pan);
        case ChordVoice::Pulse:
          return panned(plucked(n, Wave::Pulse, c.cutoff, c.decay, 1, 0.05), n.pan);
      }
      return StereoBuffer();
    }
    case Instrument::Lead: {
      const LeadSound& s = style.leadSound;
      // Bell and pluck leads return early and ignore the style's attack and vibrato, which shape
      // only the sustained lead below.
      if (s.voice == LeadVoice::Bell) return panned(fm(n, 3.5, 2.4, 0.25, 0.9, s.release), n.pan);
      if (s.voice == LeadVoice::Pluck) {
        return panned(plucked(n, s.wave, s.cutoff, 0.35, 2, s.release), n.pan);
      }
      return panned(lead(n, s), n.pan);
    }
    case Instrument::Arp: {
      // The drum kit's chip flag also sets the arpeggio's wave; with a pulse the 2400 cutoff goes
      // unused.
      const Wave wave = style.drums.chip ? Wave::Pulse : Wave::Saw;
      return panned(plucked(n, wave, 2400.0, 0.14, 1, 0.03), n.pan);
    }
    default:
      return StereoBuffer();
  }
}

}  // namespace songgen
