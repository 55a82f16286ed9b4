#pragma once
// What identifies a file the player imported wherever it goes: its size and a 64-bit FNV-1a hash
// of its bytes. A song's record keeps them as "source", so the same file is not imported twice,
// even renamed or moved.

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

namespace song_import {

struct SourceFingerprint {
  std::filesystem::path path;  // absolute
  std::uintmax_t bytes = 0;
  std::string hash;  // 16 lower-case hex digits
};

// The file's fingerprint, or why it cannot be read.
std::variant<SourceFingerprint, std::string> fingerprintFile(const std::filesystem::path& file);

// FNV-1a, 64 bits, of `bytes` following `hash` (start with kFnvOffset).
inline constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
std::uint64_t fnv1a(std::uint64_t hash, const char* bytes, std::size_t size);

}  // namespace song_import
