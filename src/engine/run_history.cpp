/*
 * Scans run records for the highest score, or copies out those matching a song.
 */
#include "engine/run_history.h"

#include <algorithm>

namespace engine {

std::optional<std::int32_t> bestScore(const std::vector<RunRecord>& runs) {
  std::optional<std::int32_t> best;
  // The first run is taken whatever its score, so all-negative scores still give a result.
  for (const RunRecord& run : runs)
    if (!best || run.score > *best) best = run.score;
  return best;
}

std::vector<RunRecord> MemoryRunHistory::runs(std::optional<std::int32_t> song) const {
  std::vector<RunRecord> out;
  // `!song` short-circuits, so an empty optional is never dereferenced.
  std::copy_if(runs_.begin(), runs_.end(), std::back_inserter(out),
               [&](const RunRecord& run) { return !song || run.song == *song; });
  return out;
}

}  // namespace engine
