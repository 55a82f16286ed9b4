#pragma once
// The history of finished runs in the progress database: a table of its own, run_history, made
// the first time a store opens (a store from before it had none and opens with its progress as
// it was). A history table that is not the shape this game writes is renamed aside, never
// deleted, and a fresh one made; one that cannot be used at all leaves the store without a
// history. Neither touches the stored progress.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/run_history.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteRunHistory : public engine::RunHistory {
 public:
  using Log = std::function<void(const std::string& line)>;
  // Told of a run that could not be written (a full disk), with why; the store says it once
  // with its own failing writes.
  using WriteFailed = std::function<void(const std::string& why)>;

  // On the store's open connection `db` (which outlives the history); null when no history can
  // be kept there, said on `log`. Writing: makes or repairs the table; reading only: reads what
  // is there, and an absent or unusable table reads as no runs.
  static std::unique_ptr<SqliteRunHistory> open(sqlite3* db, std::string gameVersion, Log log,
                                                bool writing = true, WriteFailed failed = {});
  ~SqliteRunHistory() override;
  SqliteRunHistory(const SqliteRunHistory&) = delete;
  SqliteRunHistory& operator=(const SqliteRunHistory&) = delete;

  void add(const engine::RunRecord& run) override;
  std::vector<engine::RunRecord> runs(std::optional<std::int32_t> song) const override;

  static constexpr const char* kTable = "run_history";

 private:
  SqliteRunHistory(sqlite3* db, std::string gameVersion, Log log);

  sqlite3* db_;
  std::string gameVersion_;
  Log log_;
  WriteFailed writeFailed_;
  sqlite3_stmt* addStmt_ = nullptr;
  bool usable_ = true;  // a reading history over a missing table reads nothing
  mutable bool readFailureSaid_ = false;
};

}  // namespace platform
