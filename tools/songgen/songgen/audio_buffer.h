#pragma once
// The sound a song is mixed into: two float channels at the generator's one sample rate.

#include <cstdint>
#include <vector>

namespace songgen {

// Every song and every beat time is in samples of this rate. 44.1 kHz keeps a sample at 22.7 us,
// finer than the 32-bit float a beat time is read into (15 us steps up to 256 s).
inline constexpr int kSampleRate = 44100;

struct StereoBuffer {
  std::vector<float> left, right;

  explicit StereoBuffer(std::size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
  std::size_t frames() const { return left.size(); }
};

// Equal-power gains for a pan from -1 (left) to 1 (right).
struct PanGains {
  float left, right;
};
PanGains panGains(float pan);

}  // namespace songgen
