#pragma once
// What a song's row says of how it was played: its best (score and stars from one and the same
// run) and how often and when it was last played, from the history of finished runs. Progress
// kept before there was a history (a best score no run in the history reached) is shown as kept.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/run_history.h"

struct SongPlays {
  std::int32_t bestScore = 0;
  int bestStars = 0;
  int plays = 0;
  std::string lastPlayed;  // "2027-01-04T14:05:09Z"; empty: never (in the history)
};

// From `runs` (the song's, any order) and the stored best score and rank.
SongPlays songPlays(const std::vector<engine::RunRecord>& runs, std::int32_t storedBest,
                    int storedRank);

// "3× · today", "1× · yesterday", "12× · 5 days ago", "2× · 4 Mar 2026": how many times, and
// when last; empty when never played. `now` is the time to count days from.
std::string playsLine(const SongPlays& plays, std::time_t now);
