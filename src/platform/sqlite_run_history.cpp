/*
 * Appends finished runs as rows of one table on a borrowed SQLite connection and reads them back
 * as records. Opening takes one of two paths: a writing open settles the table's shape, creates it
 * if needed and prepares one insert that add() reuses, while a reading open only checks the table
 * and leaves that insert null. The column list drives both the insert and the select, so bind and
 * read positions follow its order. Failures go to callbacks and are not thrown.
 */
#include "platform/sqlite_run_history.h"

#include <sqlite3.h>

#include <ctime>
#include <utility>

namespace platform {

namespace {

// The columns in the order they are written and read.
constexpr const char* kColumns =
    "song, date, score, stars, completed, perfect, good, missed, continues, sync, offset_ms, "
    "version, won";
// Must match the names in kColumns, the IN list in hasOurShape and the placeholders in the insert;
// a new column has to be added to all of them and to the table.
constexpr int kColumnCount = 13;

// The insert leaves out id, so SQLite assigns it, and runs() sorts by it.
const char* kCreateSql =
    "CREATE TABLE IF NOT EXISTS run_history ("
    "  id INTEGER PRIMARY KEY,"
    "  song INTEGER NOT NULL, date TEXT NOT NULL, score INTEGER NOT NULL,"
    "  stars INTEGER NOT NULL, completed REAL NOT NULL, perfect INTEGER NOT NULL,"
    "  good INTEGER NOT NULL, missed INTEGER NOT NULL, continues INTEGER NOT NULL,"
    "  sync TEXT NOT NULL, offset_ms INTEGER NOT NULL, version TEXT NOT NULL,"
    "  won INTEGER NOT NULL)";

// Gives -1 when the query fails, which equals neither 1 nor 13, so both checks below then answer
// no.
int countOf(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  int count = -1;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    count = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  return count;
}

// Whether the table holds every column this game writes.
bool hasOurShape(sqlite3* db) {
  // Only names are compared: extra columns pass, while one missing name gives 12 and fails.
  return countOf(db,
                 "SELECT count(*) FROM pragma_table_info('run_history') WHERE name IN ('song', "
                 "'date', 'score', 'stars', 'completed', 'perfect', 'good', 'missed', "
                 "'continues', 'sync', 'offset_ms', 'version', 'won')") == kColumnCount;
}

bool tableExists(sqlite3* db) {
  return countOf(db,
                 "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = "
                 "'run_history'") == 1;
}

std::string nowUtc() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  // The result is 20 characters, such as 1970-01-01T00:00:00Z for time 0, so it fits with its
  // terminator.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

std::string textAt(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  // Copies the text, because SQLite's pointer is only good until the statement moves on; NULL
  // becomes an empty string.
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

SqliteRunHistory::SqliteRunHistory(sqlite3* db, std::string gameVersion, Log log)
    : db_(db), gameVersion_(std::move(gameVersion)), log_(std::move(log)) {}

SqliteRunHistory::~SqliteRunHistory() {
  // Null after a reading open, where finalize does nothing.
  sqlite3_finalize(addStmt_);
}

std::unique_ptr<SqliteRunHistory> SqliteRunHistory::open(sqlite3* db, std::string gameVersion,
                                                         Log log, bool writing,
                                                         WriteFailed failed) {
  std::unique_ptr<SqliteRunHistory> history(
      new SqliteRunHistory(db, std::move(gameVersion), std::move(log)));
  history->writeFailed_ = std::move(failed);
  auto say = [&](const std::string& line) {
    if (history->log_) history->log_(line);
  };
  if (!writing) {
    // A reading open still returns an object here; usable_ being false makes runs() return an
    // empty list.
    history->usable_ = tableExists(db) && hasOurShape(db);
    return history;
  }
  if (tableExists(db) && !hasOurShape(db)) {
    // The suffix is the time in seconds, as in run_history_aside_1700000000.
    const std::string aside = "run_history_aside_" + std::to_string(std::time(nullptr));
    const std::string rename = "ALTER TABLE run_history RENAME TO " + aside;
    if (sqlite3_exec(db, rename.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      say(std::string("the run history cannot be kept: its table is not the game's and could "
                      "not be set aside (") +
          sqlite3_errmsg(db) + "); the progress is kept as it was");
      return nullptr;
    }
    say("the run history's table was not the game's; renamed it to " + aside +
        " and started a fresh history");
  }
  const std::string insert = std::string("INSERT INTO run_history (") + kColumns +
                             ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  // The table has to exist before the insert is prepared, since SQLite resolves its table and
  // column names at that point. A table of the right shape is left alone by IF NOT EXISTS.
  if (sqlite3_exec(db, kCreateSql, nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, insert.c_str(), -1, &history->addStmt_, nullptr) != SQLITE_OK) {
    say(std::string("the run history cannot be kept (") + sqlite3_errmsg(db) +
        "); the progress is kept as it was");
    return nullptr;
  }
  return history;
}

void SqliteRunHistory::add(const engine::RunRecord& run) {
  // Without a prepared insert, as after a reading open, the run is dropped silently.
  if (!addStmt_) return;
  sqlite3_stmt* s = addStmt_;
  sqlite3_reset(s);
  const std::string date = run.date.empty() ? nowUtc() : run.date;
  const std::string& version = run.version.empty() ? gameVersion_ : run.version;
  sqlite3_bind_int(s, 1, run.song);
  // SQLITE_TRANSIENT makes SQLite copy the text; the binding stays on the statement after this
  // call, when the local date is gone.
  sqlite3_bind_text(s, 2, date.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(s, 3, run.score);
  sqlite3_bind_int(s, 4, run.stars);
  sqlite3_bind_double(s, 5, run.completed);
  sqlite3_bind_int(s, 6, run.perfect);
  sqlite3_bind_int(s, 7, run.good);
  sqlite3_bind_int(s, 8, run.missed);
  sqlite3_bind_int(s, 9, run.continues);
  sqlite3_bind_text(s, 10, run.sync.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(s, 11, run.offsetMs);
  sqlite3_bind_text(s, 12, version.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(s, 13, run.won ? 1 : 0);
  if (sqlite3_step(s) != SQLITE_DONE) {
    // Copied before a callback runs, since further calls on the connection may replace the
    // message.
    const std::string why = sqlite3_errmsg(db_);
    // The log is used only when no failure callback was given, so a failure is not reported twice.
    if (writeFailed_)
      writeFailed_(why);
    else if (log_)
      log_("a run could not be added to the history (" + why + "); the progress is kept as it was");
  }
  // Reset keeps the old bindings, but the next call binds all 13 again, so no value carries over
  // from one run to another.
  sqlite3_reset(s);
}

std::vector<engine::RunRecord> SqliteRunHistory::runs(std::optional<std::int32_t> song) const {
  std::vector<engine::RunRecord> out;
  if (!usable_) return out;
  std::string sql = std::string("SELECT ") + kColumns + " FROM run_history";
  // The number is written straight into the SQL; being an integer, it needs no quoting.
  if (song) sql += " WHERE song = " + std::to_string(*song);
  // Order follows insertion and not the date, which the caller may have supplied.
  sql += " ORDER BY id";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    if (log_ && !readFailureSaid_)
      log_(std::string("the run history cannot be read (") + sqlite3_errmsg(db_) + ")");
    // Set even without a log, and never cleared, so an object reports this at most once.
    readFailureSaid_ = true;
    return out;
  }
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    engine::RunRecord run;
    // Result columns count from 0 and bind positions from 1: song is column 0 here but parameter 1
    // in add(), and won is 12 against 13.
    run.song = sqlite3_column_int(stmt, 0);
    run.date = textAt(stmt, 1);
    run.score = sqlite3_column_int(stmt, 2);
    run.stars = sqlite3_column_int(stmt, 3);
    run.completed = sqlite3_column_double(stmt, 4);
    run.perfect = sqlite3_column_int(stmt, 5);
    run.good = sqlite3_column_int(stmt, 6);
    run.missed = sqlite3_column_int(stmt, 7);
    run.continues = sqlite3_column_int(stmt, 8);
    run.sync = textAt(stmt, 9);
    run.offsetMs = sqlite3_column_int(stmt, 10);
    run.version = textAt(stmt, 11);
    run.won = sqlite3_column_int(stmt, 12) != 0;
    out.push_back(std::move(run));
  }
  sqlite3_finalize(stmt);
  return out;
}

}  // namespace platform
