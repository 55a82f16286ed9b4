#pragma once
// The one seeded random generator of an application run. Draw rules the game data assumes:
//   range(int a, int b)     a to b - 1; a when a == b; between the bounds when a > b (b + 1 to a)
//   range(float a, float b) a value between both bounds, inclusive, in either order
// The generator (PCG32) and the mappings are our own, so a seed repeats a run on every platform.

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x9e3779b97f4a7c15ull) { reseed(seed); }
  void reseed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }

  int range(int a, int b);
  float range(float a, float b);
  // A float in [0, 1], inclusive.
  float value();
  std::uint32_t next();

 private:
  std::uint32_t below(std::uint32_t bound);  // uniform in [0, bound), bound > 0
  std::uint64_t seed_ = 0;
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

}  // namespace engine
