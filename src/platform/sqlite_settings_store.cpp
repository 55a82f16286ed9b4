// The SQLite settings store: opening (folder, lock, health check, moving a bad file aside), and
// the three statements behind get, set and entries.

#include "platform/sqlite_settings_store.h"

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

namespace platform {
namespace {

namespace fs = std::filesystem;

// Marks a database as ours in its header, so that some other program's SQLite file left in the
// folder is not mistaken for progress.
constexpr std::int32_t kApplicationId = 0x5052554E;  // "PRUN"
constexpr int kFormatVersion = 1;

std::string createSchemaSql() {
  return "BEGIN;"
         "CREATE TABLE settings ("
         "  key TEXT PRIMARY KEY NOT NULL,"
         // No declared type: SQLite keeps each value's own kind, integer or text.
         "  value NOT NULL CHECK (typeof(value) = 'text' OR (typeof(value) = 'integer'"
         "    AND value BETWEEN -2147483648 AND 2147483647))"
         ") WITHOUT ROWID;"
         "PRAGMA application_id = " +
         std::to_string(kApplicationId) +
         ";PRAGMA user_version = " + std::to_string(kFormatVersion) + ";COMMIT;";
}

const char* const kRetryHint = "pass --data-dir to use another folder";
const char* const kDefaultRemedy = "check the folder's permissions and free space";

std::string errnoText(int e) {
  return std::generic_category().message(e);
}

std::string quoted(const fs::path& path) {
  // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "\"" + string + "\"".
  std::string out;
  out.reserve(path.native().size() + 2);
  out += '"';
  out += path.native();
  out += '"';
  return out;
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

enum class Health { Good, Unreadable, Failed };

bool isUnreadable(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs `sql` and hands each row's first column, as text, to `row`.
int query(sqlite3* db, const char* sql, const std::function<void(const char*)>& row) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      row(text ? reinterpret_cast<const char*>(text) : "");
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

fs::path withSuffix(const fs::path& p, const std::string& suffix) {
  return fs::path(p.string() + suffix);
}

// Files SQLite must not be shown: it deletes the log of an empty database file, and what does not
// even start with its header is no database, whatever SQLite might do to its companions.
std::optional<std::string> recognisablyBroken(const fs::path& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return std::nullopt;  // absent (a fresh store) or no plain file: SQLite says which
  if (size == 0) {
    const std::uintmax_t logSize = fs::file_size(withSuffix(path, "-wal"), ec);
    if (!ec && logSize > 0) return "the database file is empty but its write-ahead log is not";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return std::nullopt;
  char header[16] = {};
  in.read(header, sizeof header);
  // The smallest page is 512 bytes; the header text ends with a NUL, compared too.
  if (size < 512 || !in || std::memcmp(header, "SQLite format 3", sizeof header) != 0)
    return "it is not an SQLite database";
  return std::nullopt;
}

struct OpenedDatabase {
  sqlite3* db = nullptr;
  Health health = Health::Failed;
  bool fresh = false;   // empty: the schema still has to be made
  std::string problem;  // what is wrong, when not Good
  std::string remedy = kDefaultRemedy;
};

// Opens the file and decides whether it holds our progress, is a fresh file, or cannot be used.
// Nothing is written before that is known, so a file moved aside is left exactly as it was found.
OpenedDatabase openDatabase(const fs::path& path) {
  OpenedDatabase out;
  if (auto problem = recognisablyBroken(path)) {
    out.health = Health::Unreadable;
    out.problem = *problem;
    return out;
  }
  int rc =
      sqlite3_open_v2(path.c_str(), &out.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    out.problem = out.db ? sqlite3_errmsg(out.db) : sqlite3_errstr(rc);
    return out;
  }
  sqlite3_extended_result_codes(out.db, 1);
  if (sqlite3_db_readonly(out.db, "main") == 1) {
    out.problem = "the file is read-only";
    return out;
  }
  sqlite3_busy_timeout(out.db, 2000);
  // Until the file is known to be sound, closing must not checkpoint: that would write into a
  // file about to be moved aside, and empty its log.
  sqlite3_db_config(out.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  auto failed = [&](int code) {
    out.health = isUnreadable(code) ? Health::Unreadable : Health::Failed;
    out.problem = sqlite3_errmsg(out.db);
    return out;
  };

  // The first problem found, on one line.
  std::string check;
  auto firstProblem = [&](const char* t) {
    check = t;
    if (auto heading = check.find("*** in database main ***\n"); heading == 0)
      check.erase(0, std::strlen("*** in database main ***\n"));
    if (auto end = check.find('\n'); end != std::string::npos) check.erase(end);
  };
  if (int code = query(out.db, "PRAGMA quick_check(1)", firstProblem)) return failed(code);
  if (check != "ok") {
    out.health = Health::Unreadable;
    out.problem = "integrity check failed: " + check;
    return out;
  }
  std::int64_t appId = 0, version = 0, objects = 0, tables = 0;
  auto readInt = [](std::int64_t& into) {
    return [&into](const char* t) { into = std::strtoll(t, nullptr, 10); };
  };
  if (int code = query(out.db, "PRAGMA application_id", readInt(appId))) return failed(code);
  if (int code = query(out.db, "PRAGMA user_version", readInt(version))) return failed(code);
  if (int code = query(out.db, "SELECT count(*) FROM sqlite_schema", readInt(objects)))
    return failed(code);
  if (int code = query(
          out.db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'",
          readInt(tables)))
    return failed(code);

  if (appId == 0 && objects == 0) {
    out.fresh = true;
  } else if (appId != kApplicationId) {
    out.health = Health::Unreadable;
    out.problem = "it is an SQLite database of some other program";
    return out;
  } else if (version > kFormatVersion) {
    out.problem =
        "it was written by a newer version of Pulse Run (format " + std::to_string(version) + ")";
    out.remedy = "run that version";
    return out;
  } else if (tables != 1) {
    out.health = Health::Unreadable;
    out.problem = "its settings table is missing";
    return out;
  }
  sqlite3_db_config(out.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  out.health = Health::Good;
  return out;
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

std::optional<engine::SettingValue> columnValue(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: {
      std::int64_t v = sqlite3_column_int64(stmt, column);
      if (v < std::numeric_limits<std::int32_t>::min() ||
          v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
      return engine::SettingValue{static_cast<std::int32_t>(v)};
    }
    case SQLITE_TEXT: {
      const unsigned char* text = sqlite3_column_text(stmt, column);
      int size = sqlite3_column_bytes(stmt, column);
      return engine::SettingValue{
          std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))};
    }
    default:
      return std::nullopt;  // the table's check admits nothing else
  }
}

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

  OpenedDatabase opened = openDatabase(dbPath);
  if (opened.health == Health::Unreadable) {
    sqlite3_close(opened.db);
    fs::path aside;
    std::string moveError;
    if (!moveAside(dbPath, aside, moveError))
      return cannotOpen(opened.problem + "; " + moveError, opened.remedy);
    store->logLine("progress store " + quoted(dbPath) + " could not be read (" + opened.problem +
                   "); moved it to " + quoted(aside) + " and started a fresh store");
    opened = openDatabase(dbPath);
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
  return store;
}

SqliteSettingsStore::SqliteSettingsStore(fs::path databasePath, Log log, int lockFd)
    : databasePath_(std::move(databasePath)), log_(std::move(log)), lockFd_(lockFd) {}

SqliteSettingsStore::~SqliteSettingsStore() {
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
    if (auto* i = std::get_if<std::int32_t>(&value))
      sqlite3_bind_int(setStmt_, 2, *i);
    else
      bindText(setStmt_, 2, std::get<std::string>(value));
    // Outside any explicit transaction the statement is its own transaction: once step returns
    // DONE it is committed and synced.
    if (sqlite3_step(setStmt_) != SQLITE_DONE) {
      logLine("progress store: cannot save \"" + key + "\": " + sqlite3_errmsg(db_));
      return;
    }
  }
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
