/*
 * Reads a file in chunks of 64 KiB and folds them into one running hash, so memory use does not
 * grow with the file. Hashing the chunks in order gives the same result as hashing the whole at
 * once.
 */
#include "song_import/source_fingerprint.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace song_import {

namespace fs = std::filesystem;

std::uint64_t fnv1a(std::uint64_t hash, const char* bytes, std::size_t size) {
  constexpr std::uint64_t kPrime = 1099511628211ull;
  for (std::size_t i = 0; i < size; ++i) {
    // Without the cast a signed char of 0xff would be sign-extended and flip the upper 56 bits
    // too.
    hash ^= static_cast<unsigned char>(bytes[i]);
    hash *= kPrime;
  }
  return hash;
}

std::variant<SourceFingerprint, std::string> fingerprintFile(const fs::path& file) {
  std::error_code ec;
  SourceFingerprint print;
  print.path = fs::absolute(file, ec).lexically_normal();
  std::ifstream in(file, std::ios::binary);
  if (!in) return "'" + file.string() + "' cannot be read: " + std::strerror(errno);
  std::vector<char> chunk(1 << 16);
  std::uint64_t hash = kFnvOffset;
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    // The last read usually falls short and ends the loop, yet its bytes still count.
    const auto got = static_cast<std::size_t>(in.gcount());
    hash = fnv1a(hash, chunk.data(), got);
    print.bytes += got;
  }
  if (in.bad()) return "'" + file.string() + "' cannot be read to the end";
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  print.hash = hex;
  return print;
}

}  // namespace song_import
