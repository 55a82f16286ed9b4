/*
 * Turns one beat-time string into a report: the beats left after the gap filter, the figures drawn
 * from them, and messages about what is wrong. Splitting, parsing and filtering are done by the
 * shared functions of beat_time_string.h, in that order. A bad piece adds a message but does not
 * stop the rest, so the figures cover the good pieces even when there are errors.
 */
#include "catalogue/beat_time_analysis.h"

#include <algorithm>

#include "catalogue/message_text.h"

namespace {

// A piece as an error message shows it: quoted as in the catalogue's JSON, cut when long.
std::string quotePiece(std::string_view piece) {
  constexpr std::size_t kShownBytes = 32;
  return quotedText(piece, kShownBytes);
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

BeatTimeAnalysis analyseBeatTimeString(std::string_view text,
                                       std::optional<float> minDistanceBeat) {
  BeatTimeAnalysis a;
  a.minDistanceBeat = minDistanceBeat;
  // Without this check a blank string would be reported as one empty piece, which tells the author
  // less.
  if (text.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos) {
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
    // Every bad piece is counted, but only the first ten get a message: with 13 bad ones, the line
    // after them speaks of 3 more.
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
  // The first distance is the gap from time 0 and is skipped; two entries are needed so that the
  // remaining range is not empty.
  if (a.bitDistance.size() >= 2) {
    const auto [lo, hi] = std::minmax_element(a.bitDistance.begin() + 1, a.bitDistance.end());
    a.shortestGap = *lo;
    a.longestGap = *hi;
  }
  // Without a usable distance the filter ran with 0, so the number of kept beats says nothing
  // about the real run.
  if (minDistanceBeat && a.bitMusic.size() < kMinimumKeptBeats) {
    const std::size_t kept = a.bitMusic.size();
    a.errors.push_back("s_TimeBeat keeps only " + std::to_string(kept) +
                       (kept == 1 ? " beat" : " beats") + " after the gap filter (distanceBeat " +
                       formatBeatTime(*minDistanceBeat) + "); a song needs at least " +
                       std::to_string(kMinimumKeptBeats));
  }
  return a;
}
