#pragma once
// The progress database file as both its users see it: the store that writes it
// (sqlite_settings_store) and the listing that only reads it (stored_progress). How it is
// opened, the check that tells our progress from a fresh file, a broken one or some other
// program's, and how a stored value is read back.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/settings_store.h"

namespace platform::progress_database {

// Marks a database as ours in its header, so that some other program's SQLite file left in the
// folder is not mistaken for progress.
inline constexpr std::int32_t kApplicationId = 0x5052554E;  // "PRUN"
inline constexpr int kFormatVersion = 1;
inline constexpr const char* kDefaultRemedy = "check the folder's permissions and free space";

// The statements that make a fresh file our store.
std::string createSchemaSql();

// The path in double quotes, for messages.
std::string quoted(const std::filesystem::path& path);

// `path` with `suffix` appended to its last name ("progress.db" + "-wal").
std::filesystem::path withSuffix(const std::filesystem::path& path, const std::string& suffix);

// Runs `sql` and hands each row's first column, as text, to `row`; returns the SQLite result.
int query(sqlite3* db, const char* sql, const std::function<void(const char*)>& row);

// A result code that means the file is broken or no database, not that it cannot be reached.
bool isUnreadable(int rc);

enum class Health {
  Good,        // ours, or a fresh file
  Unreadable,  // broken, or not our progress: the store moves it aside
  Failed       // sound, perhaps, but it cannot be used now (see problem and remedy)
};

enum class Access {
  ReadWrite,  // the store: creates the file when missing
  // The listing: writes nothing and creates nothing, not even the write-ahead log's companions
  ReadOnly
};

struct OpenedDatabase {
  sqlite3* db = nullptr;  // the caller closes it, whatever the health
  Health health = Health::Failed;
  bool fresh = false;   // empty: the schema still has to be made
  std::string problem;  // what is wrong, when not Good
  std::string remedy = kDefaultRemedy;
};

// Opens the file and decides whether it holds our progress, is a fresh file, or cannot be used.
// Nothing is written before that is known, so a file moved aside is left exactly as it was found.
OpenedDatabase openDatabase(const std::filesystem::path& path, Access access);

// A stored value; empty for anything the table's check would not have admitted.
std::optional<engine::SettingValue> columnValue(sqlite3_stmt* stmt, int column);

}  // namespace platform::progress_database
