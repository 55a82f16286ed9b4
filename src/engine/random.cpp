/*
 * A PCG32 generator: next advances the 64-bit state and scrambles the old one into 32 bits. The
 * integer range goes through below, the float range through value, and both end in next. Equal
 * bounds in the integer range draw nothing, which leaves the sequence where it was.
 */
#include "engine/random.h"

namespace engine {

void Random::reseed(std::uint64_t seed) {
  seed_ = seed;
  state_ = 0;
  // The increment must be odd for the generator to reach its full period.
  inc_ = (seed << 1u) | 1u;
  next();
  state_ += seed ^ 0x853c49e6748fea9bull;
  next();
}

std::uint32_t Random::next() {
  std::uint64_t old = state_;
  state_ = old * 6364136223846793005ull + inc_;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::uint32_t Random::below(std::uint32_t bound) {
  // Lemire's multiply-and-reject: unbiased.
  std::uint64_t m = static_cast<std::uint64_t>(next()) * bound;
  auto low = static_cast<std::uint32_t>(m);
  if (low < bound) {
    // This is 2^32 mod bound: for bound 6 it is 4, so low values 0 to 3 are drawn again.
    std::uint32_t threshold = (0u - bound) % bound;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(next()) * bound;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::uint32_t>(m >> 32u);
}

int Random::range(int a, int b) {
  if (a == b) return a;
  if (a < b) {
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(below(span)));
  }
  // Reversed bounds: b + 1 to a.
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(a) - b);
  // range(5, 2) has span 3 and gives 3, 4 or 5.
  return static_cast<int>(b + 1 + static_cast<std::int64_t>(below(span)));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 gives every float in [0, 1] with both ends reachable.
  return static_cast<float>(next() >> 8u) / 16777215.0f;
}

float Random::range(float a, float b) {
  float u = value();
  float r = a + (b - a) * u;
  float lo = a < b ? a : b;
  float hi = a < b ? b : a;
  // Rounding can carry r just past a bound.
  return r < lo ? lo : (r > hi ? hi : r);
}

}  // namespace engine
