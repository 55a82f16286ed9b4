/*
 * Sums up a song's recorded runs and words the result as one short line. songPlays finds the best
 * run and the latest date, and weighs that run against the stored score; playsLine uses dayOf to
 * turn the date into a distance from now in whole UTC days.
 */
#include "song_list/song_plays.h"

#include <cstdio>

namespace {

// Days since 1970 of a UTC date "YYYY-MM-DD...", or nothing for a text that is not one.
std::optional<long> dayOf(const std::string& date) {
  int year = 0, month = 0, day = 0;
  if (std::sscanf(date.c_str(), "%4d-%2d-%2d", &year, &month, &day) != 3 || month < 1 ||
      month > 12 || day < 1 || day > 31)
    return std::nullopt;
  // Days from the civil date (the proleptic Gregorian calendar).
  const int y = year - (month <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yearOfEra = y - era * 400;
  // Months count from March (March 0, February 11), which puts the leap day last in the year. For
  // 2024-03-01 this is 0, dayOfEra is 8766 and the result 19783.
  const long dayOfYear = (153L * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

SongPlays songPlays(const std::vector<engine::RunRecord>& runs, std::int32_t storedBest,
                    int storedRank) {
  SongPlays plays;
  plays.plays = static_cast<int>(runs.size());
  const engine::RunRecord* best = nullptr;
  for (const engine::RunRecord& run : runs) {
    if (!best || run.score > best->score || (run.score == best->score && run.stars > best->stars))
      best = &run;
    if (run.date > plays.lastPlayed) plays.lastPlayed = run.date;  // ISO dates sort as text
  }
  // Score and stars come from the same source: a stored 900 beats a run of 850 and brings
  // storedRank with it. At a tie the run wins.
  if (best && best->score >= storedBest) {
    plays.bestScore = best->score;
    plays.bestStars = best->stars;
  } else {
    plays.bestScore = storedBest;
    plays.bestStars = storedRank;
  }
  return plays;
}

std::string playsLine(const SongPlays& plays, std::time_t now) {
  if (plays.plays <= 0) return {};
  std::string line = std::to_string(plays.plays) + "\u00d7";
  const std::optional<long> last = dayOf(plays.lastPlayed);
  if (!last) return line;
  const long today = static_cast<long>(now / 86400);
  const long ago = today - *last;
  // A date ahead of now also reads as today.
  if (ago <= 0) return line + " · today";
  if (ago == 1) return line + " · yesterday";
  if (ago < 30) return line + " · " + std::to_string(ago) + " days ago";
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int year = 0, month = 0, day = 0;
  // dayOf has accepted this text, so month is 1 to 12 and the index below stays inside the table.
  std::sscanf(plays.lastPlayed.c_str(), "%4d-%2d-%2d", &year, &month, &day);
  return line + " · " + std::to_string(day) + " " + kMonths[month - 1] + " " + std::to_string(year);
}
