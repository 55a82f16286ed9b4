#pragma once
// Every finished run (won or over), kept beside the stored progress and apart from its keys: a row
// per run with the song (by its progress key), when it ended, what it scored, how it was judged
// and what the game was set to. The progress store hands out the history it keeps with it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct RunRecord {
  std::int32_t song = 0;  // the song's progress key
  std::string date;       // when the run ended, UTC, "2027-01-04T14:05:09Z"
  std::int32_t score = 0;
  std::int32_t stars = 0;    // 0 to 3
  double completed = 0.0;    // the share of the song reached, 0 to 1
  std::int32_t perfect = 0;  // items caught
  std::int32_t good = 0;
  std::int32_t missed = 0;  // items passed outside a fever
  std::int32_t continues = 0;
  std::string sync;           // the sync rule in force: "classic" or "precise"
  std::int32_t offsetMs = 0;  // the audio offset in force
  std::string version;        // the game's version that played it
  bool won = false;
};

class RunHistory {
 public:
  virtual ~RunHistory() = default;
  // Adds a finished run; `version` is filled in by the history when left empty.
  virtual void add(const RunRecord& run) = 0;
  // The runs of `song`, or of every song, oldest first.
  virtual std::vector<RunRecord> runs(std::optional<std::int32_t> song = std::nullopt) const = 0;
};

// The best score among `runs` (nothing when there are none).
std::optional<std::int32_t> bestScore(const std::vector<RunRecord>& runs);

class MemoryRunHistory : public RunHistory {
 public:
  void add(const RunRecord& run) override { runs_.push_back(run); }
  std::vector<RunRecord> runs(std::optional<std::int32_t> song) const override;

 private:
  std::vector<RunRecord> runs_;
};

}  // namespace engine
