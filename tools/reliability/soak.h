#pragma once
// The soak: many simulated runs one after another in this one process, each from the boot scene,
// the song list or the run scene (so the scenes load again and again), with a song, a bot, an ad
// behaviour and a seed drawn from the soak's seed, all on one progress store as a player's runs
// are. Every run must end in a win or a game over before the simulator's limit, and the resident
// memory after the first runs must not grow by more than a set amount by the end.

#include <cstdint>
#include <filesystem>
#include <ostream>

namespace reliability {

struct SoakOptions {
  int runs = 20;
  std::uint64_t seed = 1;
  std::filesystem::path dataDir;  // the progress store's folder; empty: a store in memory
  int baselineRun = 10;           // the memory after this run is the baseline
  double maxGrowthBytes = 1024.0 * 1024.0;
  double limitSeconds = 1200.0;  // of simulated time a run may take
};

struct SoakFigures {
  int runs = 0;
  int wins = 0;
  int gameOvers = 0;
  int unfinished = 0;            // runs that reached the limit or ended without a result
  std::int64_t rssBaseline = 0;  // bytes, after options.baselineRun runs (0: not reached)
  std::int64_t rssEnd = 0;
  std::int64_t heapBaseline = 0;  // bytes the allocator has handed out and not had back
  std::int64_t heapEnd = 0;
  double seconds = 0.0;
  double simulatedSeconds = 0.0;
  bool memoryChecked = false;  // the baseline was reached, so the growth was measured
  bool memoryHeld = true;      // the growth was within the allowance

  bool passed() const { return runs > 0 && unfinished == 0 && memoryHeld; }
};

// One line per run and a summary line go to `out`.
SoakFigures runSoak(const SoakOptions& options, std::ostream& out);

// This process's resident memory in bytes (0 when it cannot be read).
std::int64_t residentBytes();

}  // namespace reliability
