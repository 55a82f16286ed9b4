/*
 * Trims names for display and compares them in that same trimmed form, ignoring ASCII case.
 */
#include "catalogue/song_name.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

}  // namespace

std::string shownSongName(std::string_view name) {
  const auto from = name.find_first_not_of(kBlanks);
  if (from == std::string_view::npos) return {};
  // Both positions are inclusive, hence the + 1: " Ab " has its ends at 1 and 2, giving 2
  // characters.
  return std::string(name.substr(from, name.find_last_not_of(kBlanks) - from + 1));
}

bool songNamesLookAlike(std::string_view first, std::string_view second) {
  const std::string a = shownSongName(first), b = shownSongName(second);
  auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  return !a.empty() && std::equal(a.begin(), a.end(), b.begin(), b.end(),
                                  [&](char p, char q) { return lower(p) == lower(q); });
}
