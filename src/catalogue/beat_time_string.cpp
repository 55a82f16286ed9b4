#include "catalogue/beat_time_string.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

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
    return static_cast<long long>(integral.size() - first - 1) + exponent;
  }
  first = fraction.find_first_not_of('0');
  if (first != std::string_view::npos) return exponent - static_cast<long long>(first) - 1;
  return std::numeric_limits<long long>::min();  // the number is zero
}

// A piece as an error message shows it: quoted, control bytes escaped, cut at a character
// boundary when long (messages end up in JSON, which must stay valid UTF-8).
std::string quotePiece(std::string_view piece) {
  constexpr std::size_t kShown = 32;
  std::string out = "'";
  std::size_t end = piece.size();
  bool cut = false;
  if (end > kShown) {
    end = kShown;
    while (end > 0 && (static_cast<unsigned char>(piece[end]) & 0xC0) == 0x80) --end;
    cut = true;
  }
  for (char c : piece.substr(0, end)) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (u < 0x20 || u == 0x7F) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else {
      out += c;
    }
  }
  if (cut) out += "...";
  out += "'";
  return out;
}

std::string pieceError(std::size_t index, std::string_view piece, const BeatTime& parsed) {
  std::string head = "piece " + std::to_string(index + 1) + " of s_TimeBeat is ";
  switch (parsed.status) {
    case BeatTimeStatus::Empty:
      if (piece.empty()) return head + "empty (a '#' at the start or the end, or two in a row)";
      return head + quotePiece(piece) + ", only white space";
    case BeatTimeStatus::NotFinite:
      return head + quotePiece(piece) + ", not a finite number";
    case BeatTimeStatus::NotANumber:
      return head + quotePiece(piece) + ", not a number";
    case BeatTimeStatus::Ok:
      break;
  }
  return head + quotePiece(piece);
}

}  // namespace

std::vector<std::string_view> splitBeatTimeString(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t hash = text.find('#', start);
    if (hash == std::string_view::npos) {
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
  if (integral.empty() && fraction.empty()) return {BeatTimeStatus::NotANumber, 0.0f};
  long long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
    if (i == s.size() || !isDigit(s[i])) return {BeatTimeStatus::NotANumber, 0.0f};
    for (; i < s.size() && isDigit(s[i]); ++i) {
      exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000'000LL);  // saturate
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (i != s.size()) return {BeatTimeStatus::NotANumber, 0.0f};

  float value = 0.0f;
  const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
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
  distances.push_back(bitMusic[0]);
  for (std::size_t i = 0; i + 1 < bitMusic.size(); ++i) {
    distances.push_back(bitMusic[i + 1] - bitMusic[i]);
  }
  return distances;
}

BeatCounts countBeats(std::size_t keptBeats) {
  const auto total = static_cast<std::int32_t>(
      std::min<std::size_t>(keptBeats, std::numeric_limits<std::int32_t>::max()));
  return BeatCounts{total, total / 3, 5};
}

BeatTimeAnalysis analyseBeatTimeString(std::string_view text,
                                       std::optional<float> minDistanceBeat) {
  BeatTimeAnalysis a;
  a.minDistanceBeat = minDistanceBeat;
  if (trim(text).empty()) {
    a.errors.push_back(
        "s_TimeBeat is empty; it must hold the beat times in seconds joined by '#', like "
        "0.5#1#1.5");
    return a;
  }

  // A long string of garbage should not bury the other songs' messages.
  constexpr std::size_t kPieceErrorsShown = 10;
  const std::vector<std::string_view> pieces = splitBeatTimeString(text);
  a.pieces = pieces.size();
  std::vector<float> times;
  std::size_t badPieces = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const BeatTime parsed = parseBeatTime(pieces[i]);
    if (parsed.status == BeatTimeStatus::Ok) {
      times.push_back(parsed.value);
      continue;
    }
    if (++badPieces <= kPieceErrorsShown) a.errors.push_back(pieceError(i, pieces[i], parsed));
  }
  if (badPieces > kPieceErrorsShown) {
    a.errors.push_back("... and " + std::to_string(badPieces - kPieceErrorsShown) +
                       " more pieces of s_TimeBeat that are not numbers");
  }

  a.bitMusic = filterBeatTimes(times, minDistanceBeat.value_or(0.0f));
  a.bitDistance = beatDistances(a.bitMusic);
  a.dropped = times.size() - a.bitMusic.size();
  a.counts = countBeats(a.bitMusic.size());
  if (a.bitDistance.size() >= 2) {
    const auto [lo, hi] = std::minmax_element(a.bitDistance.begin() + 1, a.bitDistance.end());
    a.shortestGap = *lo;
    a.longestGap = *hi;
  }
  if (minDistanceBeat && a.bitMusic.size() < kMinimumKeptBeats) {
    const std::size_t kept = a.bitMusic.size();
    a.errors.push_back("s_TimeBeat keeps only " + std::to_string(kept) +
                       (kept == 1 ? " beat" : " beats") + " after the gap filter (distanceBeat " +
                       formatBeatTime(*minDistanceBeat) + "); a song needs at least " +
                       std::to_string(kMinimumKeptBeats));
  }
  return a;
}

std::string formatBeatTime(float value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}
