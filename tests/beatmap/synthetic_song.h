#pragma once
// Drum loops with known beats, made in memory for the beat tests: a kick (a falling sine with a
// click) on every beat, a snare on beats 2 and 4, a hat on every off-beat eighth, optionally a
// tempo that glides, a quiet intro, silence before the music, and swing on the hats. Written to
// WAV with libsndfile when a test needs a file.

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace beat_test {

struct LoopSpec {
  double bpm = 120.0;
  double endBpm = 0.0;  // when set, the tempo glides from bpm to this, beat by beat
  double seconds = 30.0;
  double silenceBefore = 0.0;  // seconds of nothing before the first beat
  double quietIntroSeconds = 0.0, quietIntroDb = -30.0;
  double swing = 0.0;  // the off-beat hat moves this share of half a beat later
  // After the loop, a final hit (kick, crash and a chord) whose chord and cymbal ring this many
  // seconds more, the chord's echoes repeating on the beat.
  double ringSeconds = 0.0;
};

struct SyntheticSong {
  std::vector<float> samples;
  double sampleRate = 44100.0;
  std::vector<double> beats;  // seconds, each on the sample its kick starts
};

inline std::uint64_t nextNoise(std::uint64_t& state) {
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  return state >> 33;
}

inline void addKick(std::vector<float>& out, double rate, std::size_t at, float gain) {
  double phase = 0.0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(0.25 * rate) && at + i < out.size(); ++i) {
    const double t = i / rate;
    phase += 2 * std::numbers::pi * (50.0 + 100.0 * std::exp(-t / 0.03)) / rate;
    const double click = i < 40 ? 0.5 * (1.0 - i / 40.0) : 0.0;
    out[at + i] += gain * static_cast<float>((std::sin(phase) + click) * std::exp(-t / 0.08));
  }
}

inline void addNoise(std::vector<float>& out, double rate, std::size_t at, float gain, double decay,
                     bool bright, std::uint64_t& seed) {
  double last = 0.0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(6 * decay * rate) && at + i < out.size();
       ++i) {
    const double n = static_cast<double>(nextNoise(seed) % 20001) / 10000.0 - 1.0;
    const double v = bright ? n - last : n;  // a difference is a crude high-pass
    last = n;
    out[at + i] += gain * static_cast<float>(v * std::exp(-(i / rate) / decay));
  }
}

// A final hit at `t`: a kick, a crash that decays over seconds, and a chord of four notes whose
// echo (sent at a third of its level, as a mix does) repeats every `period`, each repeat 0.4 of
// the one before, all ringing for `ring` seconds.
inline void addFinalHit(SyntheticSong& song, double t, double period, double ring,
                        std::uint64_t& seed) {
  const double rate = song.sampleRate;
  const auto at = static_cast<std::size_t>(std::llround(t * rate));
  song.samples.resize(at + static_cast<std::size_t>(ring * rate), 0.0f);
  song.beats.push_back(static_cast<double>(at) / rate);
  addKick(song.samples, rate, at, 0.6f);
  addNoise(song.samples, rate, at, 0.2f, 0.6, true, seed);
  std::vector<float> chord(static_cast<std::size_t>(ring * rate), 0.0f);
  for (double hz : {220.0, 277.2, 329.6, 440.0})
    for (std::size_t i = 0; i < chord.size(); ++i) {
      const double s = i / rate;
      chord[i] += static_cast<float>(0.12 * std::sin(2 * std::numbers::pi * hz * s) *
                                     std::min(1.0, s / 0.003) * std::exp(-s / 1.2));
    }
  const auto delay = static_cast<std::size_t>(std::llround(period * rate));
  for (std::size_t i = 0; i < chord.size(); ++i) {
    float v = chord[i];
    float gain = 1.0f / 3.0f;
    for (std::size_t k = 1; k * delay <= i; ++k, gain *= 0.4f) {
      v += gain * chord[i - k * delay];
    }
    if (at + i < song.samples.size()) song.samples[at + i] += v;
  }
}

inline SyntheticSong drumLoop(const LoopSpec& spec) {
  SyntheticSong song;
  const double rate = song.sampleRate;
  song.samples.assign(static_cast<std::size_t>(spec.seconds * rate), 0.0f);
  std::uint64_t seed = 12345;
  double t = spec.silenceBefore;
  const double end = spec.seconds - 1.0;
  for (int beat = 0; t < end; ++beat) {
    const double progress = t / spec.seconds;
    const double bpm = spec.endBpm > 0 ? spec.bpm + (spec.endBpm - spec.bpm) * progress : spec.bpm;
    const double period = 60.0 / bpm;
    const auto at = static_cast<std::size_t>(std::llround(t * rate));
    song.beats.push_back(static_cast<double>(at) / rate);
    const bool quiet = t < spec.silenceBefore + spec.quietIntroSeconds;
    const auto gain = static_cast<float>(quiet ? std::pow(10.0, spec.quietIntroDb / 20.0) : 1.0);
    addKick(song.samples, rate, at, 0.6f * gain);
    if (beat % 2 == 1) addNoise(song.samples, rate, at, 0.35f * gain, 0.05, false, seed);
    const auto hat =
        static_cast<std::size_t>(std::llround((t + period * 0.5 * (1.0 + spec.swing)) * rate));
    addNoise(song.samples, rate, hat, 0.12f * gain, 0.015, true, seed);
    t += period;
  }
  if (spec.ringSeconds > 0)
    addFinalHit(song, t, 60.0 / (spec.endBpm > 0 ? spec.endBpm : spec.bpm), spec.ringSeconds, seed);
  return song;
}

// Writes `samples` (interleaved) in `format`, by default 16-bit WAV.
inline void writeSound(const std::filesystem::path& file, const std::vector<float>& samples,
                       double rate = 44100.0, int channels = 1,
                       int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(rate);
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
  if (!f) throw std::runtime_error("cannot write " + file.string());
  sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
  sf_close(f);
}

inline void writeWav(const std::filesystem::path& file, const std::vector<float>& samples,
                     double rate = 44100.0, int channels = 1) {
  writeSound(file, samples, rate, channels);
}

}  // namespace beat_test
