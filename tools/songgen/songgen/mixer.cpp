/*
 * Turns a composition into the finished stereo song. Each note's sound comes from a cache and is
 * added to a dry or a ducked bus, and to the reverb and echo sends its route asks for. The kicks
 * then lower the ducked bus, and the buses and effect returns are summed with DC removed. Dust,
 * the intro level and the end fades follow in that order, and mastering comes last so that its
 * loudness and ceiling apply to the result as heard.
 */
#include "songgen/mixer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <tuple>

#include "songgen/dsp.h"
#include "songgen/echo.h"
#include "songgen/reverb.h"
#include "songgen/rng.h"
#include "songgen/voices.h"

namespace songgen {
namespace {

struct Route {
  bool ducked;   // on the bus the kick ducks
  float reverb;  // send levels, before the style's own
  float echo;
};

Route routeOf(Instrument instrument) {
  switch (instrument) {
    case Instrument::Kick:
      return {false, 0.0f, 0.0f};
    case Instrument::Snare:
    case Instrument::Rim:
    case Instrument::Tom:
      return {false, 0.25f, 0.0f};
    case Instrument::Clap:
      return {false, 0.3f, 0.0f};
    case Instrument::Crash:
      return {false, 0.2f, 0.0f};
    case Instrument::ClosedHat:
      return {false, 0.05f, 0.0f};
    case Instrument::OpenHat:
    case Instrument::Shaker:
    case Instrument::Ride:
      return {false, 0.1f, 0.0f};
    case Instrument::Bass:
      return {true, 0.0f, 0.0f};
    case Instrument::Pad:
      return {true, 0.6f, 0.0f};
    case Instrument::Chord:
      return {true, 0.35f, 0.2f};
    case Instrument::Arp:
      return {true, 0.3f, 0.5f};
    case Instrument::Lead:
      return {false, 0.3f, 1.0f};
    case Instrument::Riser:
      return {false, 0.5f, 0.0f};
    case Instrument::Impact:
      return {false, 0.3f, 0.0f};
  }
  return {false, 0.0f, 0.0f};
}

void addInto(StereoBuffer& to, const StereoBuffer& sound, std::int64_t start, float gain) {
  const auto frames = static_cast<std::int64_t>(to.frames());
  const auto n = static_cast<std::int64_t>(sound.frames());
  // A negative start skips the part of the sound before the song: start -100 begins at sample 100.
  // A sound starting past the end gives an empty range.
  const std::int64_t from = std::max<std::int64_t>(0, -start);
  const std::int64_t until = std::min(n, frames - start);
  for (std::int64_t i = from; i < until; ++i) {
    to.left[static_cast<std::size_t>(start + i)] += sound.left[static_cast<std::size_t>(i)] * gain;
    to.right[static_cast<std::size_t>(start + i)] +=
        sound.right[static_cast<std::size_t>(i)] * gain;
  }
}

// Notes that differ only in strength sound alike, as a drum machine's hits do: each distinct
// note is rendered once at full strength and scaled for every use. Voices are linear in
// velocity, so this changes nothing but the time it takes.
class VoiceCache {
 public:
  // Keeps a reference, so the style must outlive the cache.
  explicit VoiceCache(const Style& style) : style_(style) {}

  // The returned reference stays valid while more sounds are added, because a std::map does not
  // move its elements on insertion.
  const StereoBuffer& sound(const Note& n) {
    const bool drum = isDrum(n.instrument);
    // Floats are keyed by their exact bits. Drum hits that differ only in length share one entry,
    // rendered from whichever comes first.
    const Key key{static_cast<int>(n.instrument), std::bit_cast<std::uint32_t>(n.pitch),
                  drum ? 0 : n.length, std::bit_cast<std::uint32_t>(n.pan)};
    auto it = cache_.find(key);
    if (it == cache_.end()) {
      Note unit = n;
      unit.velocity = 1.0f;
      unit.start = 0;
      // The seed comes from the key, not from the note, so a sound's noise does not depend on the
      // order of notes. Pan is left out: notes that differ only in pan get the same seed.
      unit.seed = static_cast<std::uint32_t>(
          hashSeed(std::get<1>(key) ^ (static_cast<std::uint64_t>(std::get<2>(key)) << 32),
                   std::to_string(std::get<0>(key)).c_str()));
      it = cache_.emplace(key, renderVoice(unit, style_)).first;
    }
    return it->second;
  }

 private:
  using Key = std::tuple<int, std::uint32_t, std::int64_t, std::uint32_t>;
  const Style& style_;
  std::map<Key, StereoBuffer> cache_;
};

// How far the kick pulls the ducked bus down at each sample, 0..1.
std::vector<float> duckEnvelope(const Composition& c) {
  std::vector<float> env(static_cast<std::size_t>(c.frames), 0.0f);
  // Half a second is enough: by then the decay below has fallen to about 0.011.
  const auto length = static_cast<std::int64_t>(0.5 * kSampleRate);
  for (const Note& n : c.notes) {
    if (n.instrument != Instrument::Kick) continue;
    for (std::int64_t i = 0; i < length && n.start + i < c.frames; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      // Rises over 4 ms, then decays with a time constant of 110 ms, so 114 ms after the kick it
      // is at about 0.37.
      const double e = t < 0.004 ? t / 0.004 : std::exp(-(t - 0.004) / 0.11);
      float& slot = env[static_cast<std::size_t>(n.start + i)];
      // Overlapping kicks take the larger value instead of adding up, so the envelope never
      // exceeds the strongest kick's velocity.
      slot = std::max(slot, static_cast<float>(e * n.velocity));
    }
  }
  return env;
}

// A record's dust: sparse soft clicks and a little hiss.
void addDust(StereoBuffer& mix, float level, std::uint32_t seed) {
  Noise noise(seed);
  OnePole tone;
  tone.set(3500.0);
  float click = 0.0f;
  for (std::size_t i = 0; i < mix.frames(); ++i) {
    const float r = noise.next();
    // The noise is uniform over a range 2 wide, so this passes with probability 9 / kSampleRate,
    // about nine clicks a second on average.
    if (r > 1.0f - 2.0f * 9.0f / kSampleRate)
      click = level * (0.4f + 0.6f * std::fabs(noise.next()));
    const float x = tone.lowpass(click * noise.next() + 0.04f * level * noise.next());
    // The click halves roughly every ten samples; it scales fresh noise, so each one is a tiny
    // burst.
    click *= 0.93f;
    mix.left[i] += x;
    mix.right[i] += x;
  }
}

}  // namespace

StereoBuffer mixSong(const Composition& c, MasterReport* report) {
  const Style& style = *c.style;
  const auto frames = static_cast<std::size_t>(c.frames);
  StereoBuffer dry(frames), ducked(frames), reverbSend(frames), echoSend(frames);
  VoiceCache voices(style);
  for (const Note& n : c.notes) {
    const StereoBuffer& sound = voices.sound(n);
    const Route route = routeOf(n.instrument);
    addInto(route.ducked ? ducked : dry, sound, n.start, n.velocity);
    // The sends are filled before ducking, so the reverb and echo of a ducked instrument carry on
    // through the kick.
    if (route.reverb > 0.0f) addInto(reverbSend, sound, n.start, route.reverb * n.velocity);
    if (route.echo > 0.0f) addInto(echoSend, sound, n.start, route.echo * n.velocity);
  }

  if (style.mix.sidechain > 0.0f) {
    const std::vector<float> env = duckEnvelope(c);
    for (std::size_t i = 0; i < frames; ++i) {
      // With a sidechain of 0.6, a full-velocity kick takes the bus down to 0.4 at its peak.
      const float g = 1.0f - style.mix.sidechain * env[i];
      ducked.left[i] *= g;
      ducked.right[i] *= g;
    }
  }

  const StereoBuffer room = reverb(reverbSend);
  EchoSettings echoSettings;
  // At a tempo of 120 this gives 0.375 s. The tempo must not be zero.
  echoSettings.seconds = 0.75 * 60.0 / c.tempo;  // a dotted eighth
  const StereoBuffer echoes = echo(echoSend, echoSettings);
  const float roomLevel = 3.0f * style.mix.reverb;
  const float echoLevel = style.mix.delay;

  StereoBuffer mix(frames);
  OnePole dcLeft, dcRight;
  dcLeft.set(20.0);
  dcRight.set(20.0);
  for (std::size_t i = 0; i < frames; ++i) {
    const float l =
        dry.left[i] + ducked.left[i] + room.left[i] * roomLevel + echoes.left[i] * echoLevel;
    const float r =
        dry.right[i] + ducked.right[i] + room.right[i] * roomLevel + echoes.right[i] * echoLevel;
    // Subtracting a 20 Hz low-pass removes any constant offset, which would otherwise count
    // towards the measured loudness and use up headroom.
    mix.left[i] = dcLeft.highpass(l);
    mix.right[i] = dcRight.highpass(r);
  }
  if (style.mix.crackle > 0.0f)
    addDust(mix, style.mix.crackle, static_cast<std::uint32_t>(c.frames));

  // A quiet intro rises to full level over 50 ms at its end.
  if (c.introGainDb != 0.0f) {
    // Converts decibels to a factor: -20 dB gives 0.1.
    const float quiet = std::pow(10.0f, c.introGainDb / 20.0f);
    const auto ramp = static_cast<std::size_t>(0.05 * kSampleRate);
    const auto end = static_cast<std::size_t>(std::min(c.introEnd, c.frames));
    // The ramp begins at introEnd and runs past it, so the whole intro stays quiet; the bound
    // stops it at the song's end.
    for (std::size_t i = 0; i < std::min(frames, end + ramp); ++i) {
      const float g = i < end ? quiet : quiet + (1.0f - quiet) * static_cast<float>(i - end) / ramp;
      mix.left[i] *= g;
      mix.right[i] *= g;
    }
  }

  // The tail fades to silence over its last 1.5 s; the first samples rise from zero.
  const auto fade = static_cast<std::size_t>(1.5 * kSampleRate);
  for (std::size_t i = 0; i < frames; ++i) {
    // Counts this sample too, so it is at least 1 and the last sample is scaled by 1 / fade. A
    // song shorter than the fade starts below full level.
    const std::size_t left = frames - i;
    float g = left < fade ? static_cast<float>(left) / static_cast<float>(fade) : 1.0f;
    if (i < 88) g *= static_cast<float>(i) / 88.0f;
    mix.left[i] *= g;
    mix.right[i] *= g;
  }

  // Loudness is measured over the whole song, so a quiet intro and the faded tail lower the
  // average and raise the gain applied.
  const MasterReport r = master(mix, style.mix.loudnessDb);
  if (report) *report = r;
  return mix;
}

}  // namespace songgen
