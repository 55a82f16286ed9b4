// A row's best comes from one run (its score with that run's stars, never the best score beside
// another run's stars), progress from before the history is kept, and the plays line counts days.
#include <gtest/gtest.h>

#include "song_list/song_plays.h"

namespace {

// The date is taken as plain text, so a case can also pass one that is no date at all.
engine::RunRecord run(std::int32_t score, std::int32_t stars, const std::string& date) {
  engine::RunRecord r;
  r.score = score;
  r.stars = stars;
  r.date = date;
  return r;
}

// With runs of 200 points and 2 stars and of 150 points and 3 stars, the row must show 200 with 2,
// though the stored rank is 3. Between equal scores the run with more stars wins, even when it is
// the older.
TEST(SongPlays, TheBestScoreAndItsStarsComeFromOneRun) {
  const struct {
    const char* what;
    std::vector<engine::RunRecord> runs;
    std::int32_t storedBest;
    int storedRank;
    std::int32_t best;
    int stars;
  } cases[] = {
      {"never played", {}, 0, 0, 0, 0},
      {"progress from before the history", {}, 300, 2, 300, 2},
      {"the high score's own stars",
       {run(200, 2, "2027-01-02T10:00:00Z"), run(150, 3, "2027-01-03T10:00:00Z")},
       200,
       3,
       200,
       2},
      {"an equal score with more stars",
       {run(150, 2, "2027-01-02T10:00:00Z"), run(150, 3, "2027-01-01T10:00:00Z")},
       150,
       3,
       150,
       3},
      {"a stored best above every run in the history",
       {run(100, 1, "2027-01-02T10:00:00Z")},
       400,
       3,
       400,
       3},
  };
  for (const auto& c : cases) {
    const SongPlays plays = songPlays(c.runs, c.storedBest, c.storedRank);
    EXPECT_EQ(plays.bestScore, c.best) << c.what;
    EXPECT_EQ(plays.bestStars, c.stars) << c.what;
    // Only runs in the history count as plays: a stored best of 300 with no runs still gives 0.
    EXPECT_EQ(plays.plays, static_cast<int>(c.runs.size())) << c.what;
  }
}

// Days are calendar days, not spans of 24 hours: a run at 23:59:59 is 14 hours before `now`, yet
// reads "yesterday". An unreadable date leaves just the count, and no runs give an empty line.
TEST(SongPlays, ThePlaysLineSaysHowOftenAndWhenLast) {
  const std::time_t now = 1767535200;  // 2026-01-04T14:00:00Z
  const struct {
    std::vector<engine::RunRecord> runs;
    std::string line;
  } cases[] = {
      {{}, ""},
      {{run(1, 1, "2026-01-04T09:00:00Z")}, "1\u00d7 · today"},
      {{run(1, 1, "2026-01-02T09:00:00Z"), run(1, 1, "2026-01-03T23:59:59Z")},
       "2\u00d7 · yesterday"},
      {{run(1, 1, "2025-12-30T12:00:00Z")}, "1\u00d7 · 5 days ago"},
      {{run(1, 1, "2025-03-04T12:00:00Z")}, "1\u00d7 · 4 Mar 2025"},
      {{run(1, 1, "not a date")}, "1\u00d7"},
  };
  for (const auto& c : cases) EXPECT_EQ(playsLine(songPlays(c.runs, 0, 0), now), c.line) << c.line;
}

}  // namespace
