#pragma once
// What a finished run comes to, for its history row, the result panel's line against the best
// and the simulator's summary: the items caught and passed, and the score against the best.

#include <optional>
#include <string>

#include "engine/run_history.h"
#include "run/base/run_state.h"

struct JudgedCounts {
  int perfect = 0;  // "Perfect!" catches, soda cans among them
  int good = 0;
  int missed = 0;  // items passed by outside a fever
};

JudgedCounts countJudged(const RunState& run);

// "new best" for a first score or one above every earlier run, with how far above:
// "new best: +12 over your best"; otherwise "12 below your best" or "equals your best".
std::string againstBest(int score, std::optional<int> best);

// The history row of a run that ended now (date and version are filled in by the history).
engine::RunRecord recordOf(const RunState& run, int songKey, int score, int stars,
                           const std::string& sync, int offsetMs);
