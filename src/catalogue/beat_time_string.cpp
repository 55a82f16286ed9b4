/*
 * Reads beat times out of '#'-joined text and derives from them the kept beats, their gaps and
 * their counts. Text is split into views, each view is checked against a strict number grammar and
 * then converted, and the resulting floats go through the gap filter before distances and counts
 * are taken. The functions share no state; each works only on its arguments. The order matters to
 * callers, because distances and counts are meant for filtered times.
 */
#include "catalogue/beat_time_string.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// Written out instead of using std::isspace, so the result does not depend on the locale; tab to
// carriage return is one unbroken range of codes.
bool isSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// The decimal exponent of the number's leading digit ("123" is 2, "0.05e1" is -1), used only to
// tell an overflow from an underflow when from_chars reports the value out of range.
long long leadingDigitExponent(std::string_view integral, std::string_view fraction,
                               long long exponent) {
  auto first = integral.find_first_not_of('0');
  if (first != std::string_view::npos) {
    // Leading zeros do not count: "0012" has its first other digit at index 2, so the exponent is
    // 4 - 2 - 1 = 1.
    return static_cast<long long>(integral.size() - first - 1) + exponent;
  }
  first = fraction.find_first_not_of('0');
  if (first != std::string_view::npos) return exponent - static_cast<long long>(first) - 1;
  return std::numeric_limits<long long>::min();  // the number is zero
}

}  // namespace

// The views point into the given text, which must outlive them.
std::vector<std::string_view> splitBeatTimeString(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t hash = text.find('#', start);
    if (hash == std::string_view::npos) {
      // Also reached after a '#' at the very end, where start equals the size and the last piece
      // is empty.
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, hash - start));
    start = hash + 1;
  }
}

BeatTime parseBeatTime(std::string_view piece) {
  std::string_view s = trim(piece);
  if (s.empty()) return {BeatTimeStatus::Empty, 0.0f};

  bool negative = false;
  // The sign is taken off here because from_chars refuses a leading '+'. A second sign is then
  // left in front of the digits and fails the grammar below.
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (equalsIgnoringCase(s, "infinity") || equalsIgnoringCase(s, "nan") || s == "\u221E") {
    return {BeatTimeStatus::NotFinite, 0.0f};
  }

  // Check the whole grammar first: from_chars alone would also take "inf", "nan" and a number
  // followed by anything ("0x10" reads as 0).
  std::size_t i = 0;
  while (i < s.size() && isDigit(s[i])) ++i;
  const std::string_view integral = s.substr(0, i);
  std::string_view fraction;
  if (i < s.size() && s[i] == '.') {
    const std::size_t from = ++i;
    while (i < s.size() && isDigit(s[i])) ++i;
    fraction = s.substr(from, i - from);
  }
  // A lone "." has digits on neither side and ends here.
  if (integral.empty() && fraction.empty()) return {BeatTimeStatus::NotANumber, 0.0f};
  long long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
    if (i == s.size() || !isDigit(s[i])) return {BeatTimeStatus::NotANumber, 0.0f};
    for (; i < s.size() && isDigit(s[i]); ++i) {
      // The cap keeps a very long exponent from overflowing; it is still far beyond the range of a
      // float, so the outcome is the same.
      exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000'000LL);  // saturate
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (i != s.size()) return {BeatTimeStatus::NotANumber, 0.0f};

  float value = 0.0f;
  const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // "1e39" has leading exponent 39 and is too large, while "1e-50" has -50 and is too small.
    if (leadingDigitExponent(integral, fraction, exponent) >= 0) {
      return {BeatTimeStatus::NotFinite, 0.0f};
    }
    value = 0.0f;  // too small for a float: rounds to zero, as the number's nearest float
  } else if (result.ec != std::errc() || result.ptr != s.data() + s.size()) {
    return {BeatTimeStatus::NotANumber, 0.0f};
  }
  if (!std::isfinite(value)) return {BeatTimeStatus::NotFinite, 0.0f};
  return {BeatTimeStatus::Ok, negative ? -value : value};
}

std::vector<float> parseBeatTimes(std::string_view text) {
  std::vector<float> times;
  for (std::string_view piece : splitBeatTimeString(text)) {
    const BeatTime parsed = parseBeatTime(piece);
    if (parsed.status == BeatTimeStatus::Ok) times.push_back(parsed.value);
  }
  return times;
}

std::vector<float> filterBeatTimes(const std::vector<float>& times, float minDistanceBeat) {
  std::vector<float> kept;
  float temp = 0.0f;  // the last kept time
  for (const float t : times) {
    // The gap is measured from the last kept time, not from the previous one: with a distance of
    // 0.5, the times 0.5, 0.75 and 1 keep 0.5 and 1, as 0.75 is only 0.25 after 0.5.
    if (t - temp >= minDistanceBeat) {
      kept.push_back(t);
      temp = t;
    }
  }
  return kept;
}

std::vector<float> beatDistances(const std::vector<float>& bitMusic) {
  std::vector<float> distances;
  if (bitMusic.empty()) return distances;
  distances.reserve(bitMusic.size());
  // The result is as long as the input: 0.5, 1 and 2 give 0.5, 0.5 and 1.
  distances.push_back(bitMusic[0]);
  for (std::size_t i = 0; i + 1 < bitMusic.size(); ++i) {
    distances.push_back(bitMusic[i + 1] - bitMusic[i]);
  }
  return distances;
}

BeatCounts countBeats(std::size_t keptBeats) {
  // Clamped before the cast, so a huge count cannot turn negative. 17 beats give a third of 5.
  const auto total = static_cast<std::int32_t>(
      std::min<std::size_t>(keptBeats, std::numeric_limits<std::int32_t>::max()));
  return BeatCounts{total, total / 3, 5};
}

std::string formatBeatTime(float value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  // to_chars writes no terminating zero, so the end pointer sets the length.
  return std::string(buffer.data(), result.ptr);
}
