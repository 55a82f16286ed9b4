/*
 * Opens the settings database read-only, copies its rows and then its run history into one
 * StoredProgress, and closes the connection on return. A missing database ends the read as
 * NothingStored, an empty one as Listed with no entries, and a failed open or query goes through
 * unreadable(), which words the error. The runs come last, over the same connection.
 */
#include "platform/stored_progress.h"

#include <sqlite3.h>

#include <system_error>

#include "platform/progress_database.h"
#include "platform/sqlite_run_history.h"
#include "platform/sqlite_settings_store.h"

namespace platform {

namespace {

namespace fs = std::filesystem;
using namespace progress_database;

constexpr const char* kLeftInPlace =
    "it is left as it is (the game moves it aside and starts a fresh store when it next opens "
    "the folder)";

StoredProgress unreadable(StoredProgress out, const std::string& problem,
                          const std::string& remedy) {
  out.status = StoredProgress::Status::Unreadable;
  // Rows read before a failure are dropped: if the third step fails, the first two entries go too.
  out.entries.clear();
  out.error =
      "cannot read the progress store " + quoted(out.databasePath) + ": " + problem + "; " + remedy;
  return out;
}

// Closes the connection on every way out.
struct Connection {
  ~Connection() { sqlite3_close(db); }
  sqlite3* db = nullptr;
};

}  // namespace

StoredProgress readStoredProgress(const fs::path& dataDir) {
  StoredProgress out;
  out.databasePath = dataDir / SqliteSettingsStore::kDatabaseFileName;
  std::error_code ec;
  if (fs::exists(dataDir, ec) && !fs::is_directory(dataDir, ec)) {
    out.status = StoredProgress::Status::Unreadable;
    out.error = "the data folder " + quoted(dataDir) + " is a file, not a folder";
    return out;
  }
  // An error from the check itself does not count as absence: it falls through to the open below.
  if (!fs::exists(out.databasePath, ec) && !ec) return out;  // NothingStored

  OpenedDatabase opened = openDatabase(out.databasePath, Access::ReadOnly);
  // Takes the handle before the health checks, so the early returns close it too.
  Connection connection{opened.db};
  if (opened.health == Health::Unreadable)
    return unreadable(std::move(out), opened.problem, kLeftInPlace);
  if (opened.health != Health::Good)
    return unreadable(std::move(out), opened.problem, opened.remedy);
  out.status = StoredProgress::Status::Listed;
  if (opened.fresh) return out;  // an empty file: no table yet

  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(opened.db, "SELECT key, value FROM settings ORDER BY key", -1, &stmt,
                              nullptr);
  // A failed prepare skips the loop with its code still in rc, so the SQLITE_DONE check below
  // catches it as well as a failed step.
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) break;
    const unsigned char* key = sqlite3_column_text(stmt, 0);
    // Asked after the text, so that it counts the bytes of the UTF-8 form.
    const int size = sqlite3_column_bytes(stmt, 0);
    if (auto value = columnValue(stmt, 1))
      out.entries.push_back(
          {std::string(reinterpret_cast<const char*>(key), static_cast<std::size_t>(size)),
           std::move(*value)});
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE)
    return unreadable(std::move(out), sqlite3_errmsg(opened.db),
                      isUnreadable(rc) ? kLeftInPlace : kDefaultRemedy);
  // A store from before the history, or with a history table not the game's, has no runs.
  if (auto history = SqliteRunHistory::open(opened.db, "", {}, false))
    out.runs = history->runs(std::nullopt);
  return out;
}

}  // namespace platform
