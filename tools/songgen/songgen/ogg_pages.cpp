/*
 * Walks a byte buffer page by page from offset 0, taking each step from the length that the page's
 * own header and segment table declare. Both walks ask pageLength first and stop when it returns
 * 0, so the serial and checksum fields are touched only on a page known to lie whole inside the
 * buffer. The rewriting walk patches in place, so pages before a reported error already carry the
 * new serial.
 */
#include "songgen/ogg_pages.h"

#include <array>
#include <cstring>

namespace songgen {
namespace {

constexpr std::size_t kHeader = 27;  // bytes before the segment table
constexpr std::size_t kSerialAt = 14;
constexpr std::size_t kCrcAt = 22;
constexpr std::size_t kSegmentsAt = 26;

const std::array<std::uint32_t, 256>& crcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      // Each entry is its index pushed through eight shifts, high bit first. For i = 1, seven
      // shifts give 0x80000000 and the eighth drops that bit and leaves 0x04C11DB7.
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  return table;
}

std::uint32_t readLe32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void writeLe32(std::uint8_t* p, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// The length of the page at `at`, or 0 when there is no whole page there.
std::size_t pageLength(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  // Needs at < bytes.size(), which both loops ensure; past the end the unsigned subtraction would
  // wrap and the test would pass.
  if (bytes.size() - at < kHeader || std::memcmp(&bytes[at], "OggS", 4) != 0) return 0;
  const std::size_t segments = bytes[at + kSegmentsAt];
  if (bytes.size() - at < kHeader + segments) return 0;
  std::size_t body = 0;
  // Table entries 255 and 10 make a body of 265 and a page of 27 + 2 + 265 = 294 bytes.
  for (std::size_t k = 0; k < segments; ++k) body += bytes[at + kHeader + k];
  const std::size_t length = kHeader + segments + body;
  return bytes.size() - at < length ? 0 : length;
}

}  // namespace

std::uint32_t oggCrc(const std::uint8_t* data, std::size_t size) {
  const auto& table = crcTable();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
  return crc;
}

std::string rewriteOggSerial(std::vector<std::uint8_t>& bytes, std::uint32_t serial) {
  if (bytes.empty()) return "the Ogg stream is empty";
  std::size_t at = 0;
  std::uint32_t first = 0;
  for (std::size_t page = 0; at < bytes.size(); ++page) {
    const std::size_t length = pageLength(bytes, at);
    if (length == 0) return "no whole Ogg page at byte " + std::to_string(at);
    const std::uint32_t old = readLe32(&bytes[at + kSerialAt]);
    if (page == 0) first = old;
    if (old != first) return "a second Ogg stream starts at byte " + std::to_string(at);
    writeLe32(&bytes[at + kSerialAt], serial);
    // The checksum covers the whole page with its own field as zero, so clear it after the serial
    // is set and before summing.
    writeLe32(&bytes[at + kCrcAt], 0);
    writeLe32(&bytes[at + kCrcAt], oggCrc(&bytes[at], length));
    at += length;
  }
  return "";
}

std::vector<std::uint32_t> oggSerials(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint32_t> serials;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = pageLength(bytes, at);
    if (length == 0) return {};
    serials.push_back(readLe32(&bytes[at + kSerialAt]));
    at += length;
  }
  return serials;
}

}  // namespace songgen
