/*
 * Cuts a UTF-8 text to a number of letters by listing the byte where each letter starts and
 * slicing at one of those bytes. Both cutters share that scan and differ in the end they keep.
 */
#include "song_list/short_text.h"

#include <vector>

namespace {

constexpr std::string_view kEllipsis = "\u2026";

// Where each letter starts; a continuation byte (10xxxxxx) never starts one.
std::vector<std::size_t> letterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  return starts;
}

}  // namespace

std::string ellipsized(std::string_view text, int letters) {
  const std::vector<std::size_t> starts = letterStarts(text);
  // The ellipsis takes one of the letters: "abcdef" with letters 4 is cut at starts[3], giving
  // "abc…". A limit below 1 means no cut.
  if (letters < 1 || static_cast<int>(starts.size()) <= letters) return std::string(text);
  return std::string(text.substr(0, starts[static_cast<std::size_t>(letters - 1)])) +
         std::string(kEllipsis);
}

std::string ellipsizedFront(std::string_view text, int letters) {
  const std::vector<std::size_t> starts = letterStarts(text);
  if (letters < 1 || static_cast<int>(starts.size()) <= letters) return std::string(text);
  return std::string(kEllipsis) +
         std::string(text.substr(starts[starts.size() - static_cast<std::size_t>(letters - 1)]));
}
