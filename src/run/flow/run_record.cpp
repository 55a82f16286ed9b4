/*
 * Reduces a run's beat marks to three totals, words a score against an earlier best, and packs
 * both run state and totals into a history row.
 */
#include "run/flow/run_record.h"

#include <cstdlib>

JudgedCounts countJudged(const RunState& run) {
  JudgedCounts counts;
  for (const BeatMark mark : run.beatMarks) {
    // Fever and Open marks enter no total, so the three can add up to less than the number of
    // beats.
    if (mark == BeatMark::Perfect || mark == BeatMark::Soda) ++counts.perfect;
    if (mark == BeatMark::Good) ++counts.good;
    if (mark == BeatMark::Missed) ++counts.missed;
  }
  return counts;
}

std::string againstBest(int score, std::optional<int> best) {
  if (!best) return "new best";
  // Against a best of 100, a score of 112 gives +12 and 88 gives -12, whose sign is turned for the
  // "below" text.
  const int over = score - *best;
  if (over > 0) return "new best: +" + std::to_string(over) + " over your best";
  if (over == 0) return "equals your best";
  return std::to_string(-over) + " below your best";
}

engine::RunRecord recordOf(const RunState& run, int songKey, int score, int stars,
                           const std::string& sync, int offsetMs) {
  const JudgedCounts counts = countJudged(run);
  engine::RunRecord record;
  record.song = songKey;
  record.score = score;
  record.stars = stars;
  record.completed = run.completion;
  record.perfect = counts.perfect;
  record.good = counts.good;
  record.missed = counts.missed;
  record.continues = run.continuesUsed;
  record.sync = sync;
  record.offsetMs = offsetMs;
  // A character that fell after the win was set does not count as having won.
  record.won = run.won && !run.dead;
  return record;
}
