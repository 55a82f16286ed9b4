/*
 * Decodes in one forward pass: the lead byte sets the length and the least value allowed,
 * continuation bytes add six bits each, and a last check keeps the value or replaces it.
 */
#include "render/utf8.h"

namespace render {

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  // Each code point uses up at least one byte, so this is always room enough.
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    if ((lead & 0xE0) == 0xC0) {
      length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, value = lead & 0x07, least = 0x10000;
    } else {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    int taken = 1;
    // Stops at a byte that continues nothing and leaves it for the next round: E2 82 41 gives one
    // replacement, then 'A'.
    while (taken < length && i + static_cast<std::size_t>(taken) < text.size() &&
           (static_cast<unsigned char>(text[i + static_cast<std::size_t>(taken)]) & 0xC0) == 0x80) {
      value = (value << 6) |
              (static_cast<unsigned char>(text[i + static_cast<std::size_t>(taken)]) & 0x3F);
      ++taken;
    }
    i += static_cast<std::size_t>(taken);
    const bool whole = taken == length;
    // C0 80 yields 0, under its least of 0x80, so it counts as overlong.
    const bool inRange =
        value >= least && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
    out.push_back(whole && inRange ? value : kReplacementCharacter);
  }
  return out;
}

}  // namespace render
