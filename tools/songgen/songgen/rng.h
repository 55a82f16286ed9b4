#pragma once
// The generator's random numbers: SplitMix64, written out here so that a seed gives the same song
// on every machine and standard library (std:: distributions are not specified bit for bit).

#include <cstdint>
#include <vector>

namespace songgen {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next();
  // A float in [0, 1).
  double uniform();
  double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  // An integer in [lo, hi]; lo when hi < lo.
  int range(int lo, int hi);
  bool chance(double p) { return uniform() < p; }
  template <typename T>
  const T& pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(range(0, static_cast<int>(items.size()) - 1))];
  }

  // A generator for one part of a song, independent of how much the others drew.
  Rng fork(std::uint64_t salt) const;

 private:
  std::uint64_t state_;
};

// Mixes a text into a seed (FNV-1a), to name the streams of a song's parts.
std::uint64_t hashSeed(std::uint64_t seed, const char* text);

}  // namespace songgen
