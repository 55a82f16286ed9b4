#pragma once
// The game's durable settings store: one SQLite database, <data folder>/progress.db, in WAL mode
// with full syncs, so every write is committed to disk before set() returns and survives the
// process being killed or the machine losing power.
//
// The folder belongs to one running game at a time: the store holds an exclusive lock on
// <data folder>/progress.lock (which names the holder's pid) for as long as it lives. A database
// that cannot be read is never deleted: it is renamed aside, one log line says so, and the store
// starts fresh. A write that fails (a full disk) is said once, and the game goes on.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "platform/sqlite_run_history.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteSettingsStore : public engine::SettingsStore {
 public:
  // Hears the store's rare notices (a database moved aside, a write that failed).
  using Log = std::function<void(const std::string& line)>;

  // Opens, or creates, the store in `dataDir` (the folder is created when missing). On failure
  // returns null and sets `error` to a message that says what is wrong and what to do.
  static std::unique_ptr<SqliteSettingsStore> open(const std::filesystem::path& dataDir, Log log,
                                                   std::string& error);

  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  std::optional<engine::SettingValue> get(const std::string& key) const override;
  void set(const std::string& key, const engine::SettingValue& value) override;
  std::vector<engine::SettingEntry> entries() const override;
  engine::RunHistory* history() override { return history_.get(); }

  const std::filesystem::path& databasePath() const { return databasePath_; }

  static constexpr const char* kDatabaseFileName = "progress.db";
  static constexpr const char* kLockFileName = "progress.lock";

 private:
  SqliteSettingsStore(std::filesystem::path databasePath, Log log, int lockFd);
  bool prepareStatements(std::string& error);
  void logLine(const std::string& line) const;
  std::string failureText(int osError) const;

  std::filesystem::path databasePath_;
  Log log_;
  int lockFd_ = -1;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* getStmt_ = nullptr;
  sqlite3_stmt* setStmt_ = nullptr;
  sqlite3_stmt* entriesStmt_ = nullptr;
  std::unique_ptr<SqliteRunHistory> history_;  // null: the progress goes on without a history
  bool failing_ = false;                       // the last write failed, and said so
};

}  // namespace platform
