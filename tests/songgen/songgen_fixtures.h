#pragma once
// Short songs for the generator's tests (a full song takes too long under the sanitizers), and
// an onset measure for checking that a beat sits on a sound that starts there.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "songgen/audio_buffer.h"
#include "songgen/song_definition.h"

namespace songgen_test {

// A song in the definitions file's own form, parsed as the generator parses it.
inline songgen::SongDefinition shortSong(const std::string& style, double tempo,
                                         const std::string& structure, std::uint64_t seed = 7,
                                         double swing = 0.0, const std::string& file = "short") {
  const std::string text = R"({"songs": [{"name": "Short", "file": ")" + file +
                           R"(", "typeSong": "Default", "distanceBeat": 0.3, "seed": )" +
                           std::to_string(seed) + R"(, "style": ")" + style + R"(", "tempo": )" +
                           std::to_string(tempo) + R"(, "swing": )" + std::to_string(swing) +
                           R"(, "key": "A", "scale": "minor", "structure": ")" + structure +
                           R"("}]})";
  auto parsed = songgen::parseDefinitions(text, "test");
  if (auto* error = std::get_if<std::string>(&parsed)) throw std::runtime_error(*error);
  return std::get<std::vector<songgen::SongDefinition>>(parsed).front();
}

inline double energy(const songgen::StereoBuffer& s, std::int64_t from, std::int64_t to,
                     bool difference) {
  double e = 1e-12;
  const auto end = std::min<std::int64_t>(to, static_cast<std::int64_t>(s.frames()));
  for (std::int64_t i = std::max<std::int64_t>(1, from); i < end; ++i) {
    const auto k = static_cast<std::size_t>(i);
    double l = s.left[k], r = s.right[k];
    if (difference) {
      l -= s.left[k - 1];
      r -= s.right[k - 1];
    }
    e += l * l + r * r;
  }
  return e;
}

// How much louder the 10 ms after `sample` are than the 10 ms before, as plain energy or as the
// energy of the sample-to-sample change (which hears a click or a hat over a held bass).
inline double onsetStrength(const songgen::StereoBuffer& s, std::int64_t sample) {
  constexpr std::int64_t kWindow = songgen::kSampleRate / 100;
  return std::max(
      energy(s, sample, sample + kWindow, false) / energy(s, sample - kWindow, sample, false),
      energy(s, sample, sample + kWindow, true) / energy(s, sample - kWindow, sample, true));
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace songgen_test
