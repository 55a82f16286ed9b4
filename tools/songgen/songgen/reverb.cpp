/*
 * Sums the send to mono and runs it twice through the same network, eight combs added together and
 * then four all-passes in a row, once per output side. The delay lines are built anew in each run,
 * so nothing carries over between calls, and the output stops with the input, cutting any tail
 * still ringing.
 */
#include "songgen/reverb.h"

#include <array>

namespace songgen {
namespace {

class Comb {
 public:
  explicit Comb(std::size_t length) : buffer_(length, 0.0f) {}
  float process(float x, float feedback, float damp) {
    // Read before the slot is overwritten, so the delay equals the buffer length, which must not
    // be 0.
    const float out = buffer_[at_];
    // A one-pole low-pass inside the feedback loop: with damp 0.35, 65% of the new sample mixes
    // with 35% of the last result, so highs fade faster on each pass.
    store_ = out * (1.0f - damp) + store_ * damp;
    buffer_[at_] = x + store_ * feedback;
    if (++at_ == buffer_.size()) at_ = 0;
    return out;
  }

 private:
  std::vector<float> buffer_;
  std::size_t at_ = 0;
  float store_ = 0.0f;
};

class AllPass {
 public:
  explicit AllPass(std::size_t length) : buffer_(length, 0.0f) {}
  float process(float x) {
    const float delayed = buffer_[at_];
    buffer_[at_] = x + delayed * 0.5f;
    if (++at_ == buffer_.size()) at_ = 0;
    // A single 1 comes out as -1 at once, then 1 after one delay and 0.5 after two.
    return delayed - x;
  }

 private:
  std::vector<float> buffer_;
  std::size_t at_ = 0;
};

// Freeverb's tunings at 44.1 kHz.
constexpr std::array<std::size_t, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, 4> kAllPasses = {556, 441, 341, 225};
constexpr std::size_t kSpread = 23;

void side(const std::vector<float>& in, std::vector<float>& out, std::size_t spread,
          const ReverbSettings& s) {
  std::vector<Comb> combs;
  std::vector<AllPass> passes;
  for (std::size_t n : kCombs) combs.emplace_back(n + spread);
  for (std::size_t n : kAllPasses) passes.emplace_back(n + spread);
  for (std::size_t i = 0; i < in.size(); ++i) {
    const float x = in[i] * 0.015f;
    float y = 0.0f;
    for (Comb& c : combs) y += c.process(x, s.roomSize, s.damping);
    for (AllPass& p : passes) y = p.process(y);
    out[i] = y;
  }
}

}  // namespace

StereoBuffer reverb(const StereoBuffer& send, const ReverbSettings& settings) {
  StereoBuffer wet(send.frames());
  // The room hears both sides; each side has its own tails.
  std::vector<float> mono(send.frames());
  for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = send.left[i] + send.right[i];
  side(mono, wet.left, 0, settings);
  // The first comb is 1116 samples long on the left and 1139 here.
  side(mono, wet.right, kSpread, settings);
  return wet;
}

}  // namespace songgen
