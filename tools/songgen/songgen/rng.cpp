/*
 * Steps a 64-bit state by a fixed constant and scrambles a copy, so a draw depends only on the
 * seed and its position.
 */
#include "songgen/rng.h"

namespace songgen {

std::uint64_t Rng::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Rng::uniform() {
  // Keeps 53 bits, a double's precision, so the largest result is 1 - 2^-53.
  return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

int Rng::range(int lo, int hi) {
  if (hi <= lo) return lo;
  const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
  return lo + static_cast<int>(next() % span);
}

// Does not advance the parent, but draws made from the parent beforehand do change the child.
Rng Rng::fork(std::uint64_t salt) const {
  Rng child(state_ ^ (salt * 0xD6E8FEB86659FD93ull));
  child.next();
  return child;
}

std::uint64_t hashSeed(std::uint64_t seed, const char* text) {
  std::uint64_t h = 0xCBF29CE484222325ull ^ seed;
  for (const char* c = text; *c; ++c) {
    h ^= static_cast<unsigned char>(*c);
    h *= 0x100000001B3ull;
  }
  return h;
}

}  // namespace songgen
