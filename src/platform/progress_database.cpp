#include "platform/progress_database.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

namespace platform::progress_database {

namespace fs = std::filesystem;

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

std::string quoted(const fs::path& path) {
  // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "\"" + string + "\"".
  std::string out;
  out.reserve(path.native().size() + 2);
  out += '"';
  out += path.native();
  out += '"';
  return out;
}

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

bool isUnreadable(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

namespace {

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

// A path as an SQLite URI, every byte but the plainest percent-encoded ('?', '#' and '%' would
// otherwise be read as the URI's own).
std::string uriPath(const fs::path& path) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file:";
  for (const char c : path.native()) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
        std::string_view("/._-~").find(c) != std::string_view::npos) {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    }
  }
  return out;
}

// Opens the file for reading without leaving a trace. A read-only connection would still create
// the write-ahead log and its shared-memory index beside a database in WAL mode, so: with no log,
// nothing is waiting to be checkpointed and the file alone is the data (read as immutable, which
// creates nothing); with a log, its index must be there already (the game is running, or died
// with the log in place) and is used read-only.
int openWithoutATrace(const fs::path& path, OpenedDatabase& out) {
  std::error_code ec;
  const bool log = fs::exists(withSuffix(path, "-wal"), ec);
  if (log && !fs::exists(withSuffix(path, "-shm"), ec)) {
    out.problem = "its write-ahead log " + quoted(withSuffix(path, "-wal").filename()) +
                  " has no shared-memory index " + quoted(withSuffix(path, "-shm").filename()) +
                  " beside it, and reading the log would create one";
    out.remedy = "open the folder in the game once, which recovers the log";
    return SQLITE_CANTOPEN;
  }
  const std::string uri = uriPath(path) + (log ? "?mode=ro&readonly_shm=1" : "?immutable=1");
  return sqlite3_open_v2(uri.c_str(), &out.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
}

}  // namespace

OpenedDatabase openDatabase(const fs::path& path, Access access) {
  OpenedDatabase out;
  if (auto problem = recognisablyBroken(path)) {
    out.health = Health::Unreadable;
    out.problem = *problem;
    return out;
  }
  const int rc = access == Access::ReadOnly
                     ? openWithoutATrace(path, out)
                     : sqlite3_open_v2(path.c_str(), &out.db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    if (out.problem.empty()) out.problem = out.db ? sqlite3_errmsg(out.db) : sqlite3_errstr(rc);
    return out;
  }
  sqlite3_extended_result_codes(out.db, 1);
  if (access == Access::ReadWrite && sqlite3_db_readonly(out.db, "main") == 1) {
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
  std::int64_t columns = 0;
  if (int code = query(out.db,
                       "SELECT count(*) FROM pragma_table_info('settings') "
                       "WHERE name IN ('key', 'value')",
                       readInt(columns)))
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
  } else if (columns != 2) {
    out.health = Health::Unreadable;
    out.problem = "its settings table has not the columns key and value the game keeps";
    return out;
  }
  sqlite3_db_config(out.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  out.health = Health::Good;
  return out;
}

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

}  // namespace platform::progress_database
