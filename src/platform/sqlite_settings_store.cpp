// The SQLite settings store: opening (folder, lock, moving a bad file aside; the health check is
// progress_database's), and the three statements behind get, set and entries.

#include "platform/sqlite_settings_store.h"

#include "version.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/progress_database.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace progress_database;

const char* const kRetryHint = "pass --data-dir to use another folder";

std::string errnoText(int e) {
  return std::generic_category().message(e);
}

// An exclusive, non-blocking lock on the folder's lock file, held until the descriptor closes.
// flock locks belong to the open file, so a second open in this same process is refused too.
int takeFolderLock(const fs::path& dataDir, std::string& error) {
  const fs::path lockPath = dataDir / SqliteSettingsStore::kLockFileName;
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write in the data folder " + quoted(dataDir) + " (" + errnoText(errno) +
            "); make it writable, or " + kRetryHint;
    return -1;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    std::string holder = "pid unknown";
    char buf[32] = {};
    ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n > 0) {
      std::string text(buf, static_cast<std::size_t>(n));
      while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
      if (!text.empty()) holder = "pid " + text;
    }
    ::close(fd);
    if (e == EWOULDBLOCK) {
      error = "the data folder " + quoted(dataDir) + " is in use by another running Pulse Run (" +
              holder + "); close it, or " + kRetryHint;
    } else {
      error = "cannot lock " + quoted(lockPath) + " (" + errnoText(e) + "); " + kRetryHint;
    }
    return -1;
  }
  // The pid is only there for the message above; failing to write it changes nothing else.
  std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  return fd;
}

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

bool taken(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Renames the database, with its -wal and -shm companions, to a name not yet taken. The copy
// keeps its companions' naming, so SQLite can still open it as it was.
bool moveAside(const fs::path& dbPath, fs::path& aside, std::string& error) {
  const std::string base = dbPath.string() + ".corrupt-" + timestamp();
  aside = base;
  for (int n = 2;
       taken(aside) || taken(withSuffix(aside, "-wal")) || taken(withSuffix(aside, "-shm")); ++n)
    aside = base + "-" + std::to_string(n);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::path from = withSuffix(dbPath, suffix);
    if (*suffix && !taken(from)) continue;
    std::error_code ec;
    fs::rename(from, withSuffix(aside, suffix), ec);
    if (ec) {
      error = "cannot move " + quoted(from) + " aside (" + ec.message() + ")";
      return false;
    }
  }
  return true;
}

// Resets a statement when it goes out of scope, so no read snapshot outlives the call (it would
// hold back WAL checkpoints) and no bound pointer outlives its text.
struct StatementUse {
  explicit StatementUse(sqlite3_stmt* s) : stmt(s) {}
  ~StatementUse() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
  sqlite3_stmt* stmt;
};

void bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const fs::path& dataDir, Log log,
                                                               std::string& error) {
  if (dataDir.empty()) {
    error = "no data folder is given; pass --data-dir to choose one";
    return nullptr;
  }
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec || !fs::is_directory(dataDir)) {
    error = "cannot create the data folder " + quoted(dataDir) + " (" +
            (ec ? ec.message() : std::string("a file of that name is in the way")) + "); " +
            kRetryHint;
    return nullptr;
  }

  int lockFd = takeFolderLock(dataDir, error);
  if (lockFd < 0) return nullptr;
  // From here the store owns the lock; its destructor releases it on every failure path.
  const fs::path dbPath = dataDir / kDatabaseFileName;
  std::unique_ptr<SqliteSettingsStore> store(
      new SqliteSettingsStore(dbPath, std::move(log), lockFd));

  auto cannotOpen = [&](const std::string& problem, const std::string& remedy) {
    error = "cannot open the progress store " + quoted(dbPath) + ": " + problem + "; " + remedy +
            ", or " + kRetryHint;
    return nullptr;
  };

  OpenedDatabase opened = openDatabase(dbPath, Access::ReadWrite);
  if (opened.health == Health::Unreadable) {
    sqlite3_close(opened.db);
    fs::path aside;
    std::string moveError;
    if (!moveAside(dbPath, aside, moveError))
      return cannotOpen(opened.problem + "; " + moveError, opened.remedy);
    store->logLine("progress store " + quoted(dbPath) + " could not be read (" + opened.problem +
                   "); moved it to " + quoted(aside) + " and started a fresh store");
    opened = openDatabase(dbPath, Access::ReadWrite);
  }
  store->db_ = opened.db;
  if (opened.health != Health::Good) return cannotOpen(opened.problem, opened.remedy);

  std::string mode;
  int rc = query(store->db_, "PRAGMA journal_mode=WAL", [&](const char* t) { mode = t; });
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(store->db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && opened.fresh)
    rc = sqlite3_exec(store->db_, createSchemaSql().c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return cannotOpen(sqlite3_errmsg(store->db_), kDefaultRemedy);
  // Some file systems cannot share WAL memory; the rollback journal with full syncs is still
  // durable, only slower.
  if (mode != "wal")
    store->logLine("progress store " + quoted(dbPath) + " runs in journal mode " + mode +
                   " (WAL is not available here)");

  std::string prepareError;
  if (!store->prepareStatements(prepareError)) return cannotOpen(prepareError, kDefaultRemedy);
  SqliteSettingsStore* raw = store.get();
  store->history_ = SqliteRunHistory::open(
      store->db_, PULSERUN_VERSION, [raw](const std::string& line) { raw->logLine(line); }, true,
      [raw](const std::string& why) {
        // Said once with the store's own failing writes: the same full disk fails them all.
        if (!raw->failing_)
          raw->logLine("progress store " + quoted(raw->databasePath_) +
                       ": cannot save a run in the history (" + why +
                       "); what was saved before is kept, and new progress is not saved until "
                       "this is fixed");
        raw->failing_ = true;
      });
  return store;
}

SqliteSettingsStore::SqliteSettingsStore(fs::path databasePath, Log log, int lockFd)
    : databasePath_(std::move(databasePath)), log_(std::move(log)), lockFd_(lockFd) {}

SqliteSettingsStore::~SqliteSettingsStore() {
  history_.reset();  // its statement goes before the connection
  sqlite3_finalize(getStmt_);
  sqlite3_finalize(setStmt_);
  sqlite3_finalize(entriesStmt_);
  sqlite3_close(db_);
  // The database is closed first, so the next holder of the lock finds it complete.
  if (lockFd_ >= 0) ::close(lockFd_);
}

bool SqliteSettingsStore::prepareStatements(std::string& error) {
  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&getStmt_, "SELECT value FROM settings WHERE key = ?1"},
      {&setStmt_,
       "INSERT INTO settings (key, value) VALUES (?1, ?2) "
       "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {&entriesStmt_, "SELECT key, value FROM settings ORDER BY key"},
  };
  for (auto& s : statements) {
    if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) !=
        SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

std::string SqliteSettingsStore::failureText(int osError) const {
  std::string text = sqlite3_errmsg(db_);
  // SQLite's "disk I/O error" alone does not say that the disk is full or the file too large.
  if (osError == ENOSPC || osError == EFBIG || osError == EDQUOT) text += ": " + errnoText(osError);
  return text;
}

void SqliteSettingsStore::logLine(const std::string& line) const {
  if (log_) log_(line);
}

std::optional<engine::SettingValue> SqliteSettingsStore::get(const std::string& key) const {
  StatementUse use(getStmt_);
  bindText(getStmt_, 1, key);
  int rc = sqlite3_step(getStmt_);
  if (rc == SQLITE_ROW) return columnValue(getStmt_, 0);
  if (rc != SQLITE_DONE)
    logLine("progress store: cannot read \"" + key + "\": " + sqlite3_errmsg(db_));
  return std::nullopt;
}

void SqliteSettingsStore::set(const std::string& key, const engine::SettingValue& value) {
  {
    StatementUse use(setStmt_);
    bindText(setStmt_, 1, key);
    errno = 0;
    if (auto* i = std::get_if<std::int32_t>(&value))
      sqlite3_bind_int(setStmt_, 2, *i);
    else
      bindText(setStmt_, 2, std::get<std::string>(value));
    // Outside any explicit transaction the statement is its own transaction: once step returns
    // DONE it is committed and synced.
    if (sqlite3_step(setStmt_) != SQLITE_DONE) {
      const int osError = sqlite3_system_errno(db_) ? sqlite3_system_errno(db_) : errno;
      // Once for a run of failures (a full disk fails every write until space is made), not
      // once a frame for a value the game keeps setting.
      if (!failing_)
        logLine("progress store " + quoted(databasePath_) + ": cannot save \"" + key + "\" (" +
                failureText(osError) +
                "); what was saved before is kept, and new progress is not saved until this "
                "is fixed");
      failing_ = true;
      return;
    }
  }
  if (failing_) logLine("progress store " + quoted(databasePath_) + ": saving works again");
  failing_ = false;
  notifyWrite(key, value);
}

std::vector<engine::SettingEntry> SqliteSettingsStore::entries() const {
  std::vector<engine::SettingEntry> out;
  StatementUse use(entriesStmt_);
  int rc;
  while ((rc = sqlite3_step(entriesStmt_)) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(entriesStmt_, 0);
    int size = sqlite3_column_bytes(entriesStmt_, 0);
    if (auto value = columnValue(entriesStmt_, 1))
      out.push_back({std::string(reinterpret_cast<const char*>(key), size), std::move(*value)});
  }
  if (rc != SQLITE_DONE)
    logLine(std::string("progress store: cannot list: ") + sqlite3_errmsg(db_));
  return out;
}

}  // namespace platform
