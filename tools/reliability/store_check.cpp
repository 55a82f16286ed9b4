/*
 * Judges a store folder in two stages: SQLite checks the database file directly, then the game's
 * own store class opens the folder and its entries are compared key by key with two expected
 * states. The direct check closes its connection before the store class opens the same file.
 * Trouble in either stage returns at once, so lost values are counted only on a store that opened
 * without a notice.
 */
#include "reliability/store_check.h"

#include <sqlite3.h>

#include <map>
#include <optional>

#include "platform/sqlite_settings_store.h"

namespace reliability {

namespace fs = std::filesystem;

namespace {

std::string text(const engine::SettingValue& v) {
  if (auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
  return "\"" + std::get<std::string>(v) + "\"";
}

std::string text(const std::optional<engine::SettingValue>& v) {
  return v ? text(*v) : "nothing";
}

// emplace keeps the first entry of a key that occurs twice; a later one in the list is ignored.
std::map<std::string, engine::SettingValue> byKey(const std::vector<engine::SettingEntry>& list) {
  std::map<std::string, engine::SettingValue> out;
  for (const auto& e : list) out.emplace(e.key, e.value);
  return out;
}

std::optional<engine::SettingValue> at(const std::map<std::string, engine::SettingValue>& m,
                                       const std::string& key) {
  auto it = m.find(key);
  if (it == m.end()) return std::nullopt;
  return it->second;
}

}  // namespace

std::string integrityCheck(const fs::path& databaseFile) {
  sqlite3* db = nullptr;
  // Read-write, as the game opens it: a log left by the killed writer is recovered first.
  int rc = sqlite3_open_v2(databaseFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  std::string rows;
  if (rc == SQLITE_OK) {
    // The callback runs once per result row, and returning 0 lets the query go on, so several rows
    // end up joined by "; " in one string.
    rc = sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
          auto& joined = *static_cast<std::string*>(out);
          if (!joined.empty()) joined += "; ";
          joined += values[0] ? values[0] : "";
          return 0;
        },
        &rows, nullptr);
  }
  // The message belongs to the connection, so it is read before the close. It replaces rows
  // already gathered, so a failed query cannot come back as "ok".
  if (rc != SQLITE_OK) rows = std::string("cannot check: ") + sqlite3_errmsg(db);
  sqlite3_close(db);
  return rows;
}

StoreCheck checkStore(const fs::path& dataDir,
                      const std::vector<engine::SettingEntry>& acknowledged,
                      const std::vector<engine::SettingEntry>& next) {
  StoreCheck out;
  const fs::path dbPath = dataDir / platform::SqliteSettingsStore::kDatabaseFileName;
  std::error_code ec;
  // A missing file is not reported as corrupt here: the integrity check opens without
  // SQLITE_OPEN_CREATE and would fail on it.
  if (fs::exists(dbPath, ec)) {
    const std::string integrity = integrityCheck(dbPath);
    if (integrity != "ok") {
      out.corrupt = true;
      out.problem = "integrity check: " + integrity;
      return out;
    }
  }

  std::vector<std::string> notices;
  std::string error;
  auto store = platform::SqliteSettingsStore::open(
      dataDir, [&](const std::string& line) { notices.push_back(line); }, error);
  if (!store || !notices.empty()) {
    out.corrupt = true;
    out.problem = store ? notices.front() : error;
    return out;
  }

  const auto stored = byKey(store->entries());
  const auto acked = byKey(acknowledged);
  const auto after = byKey(next);
  // The union of the keys of all three states, so a stored key that nobody expected is looked at
  // as well as an expected one that is gone.
  std::map<std::string, bool> keys;
  for (const auto* m : {&stored, &acked, &after})
    for (const auto& [k, v] : *m) keys[k] = true;
  for (const auto& [key, unused] : keys) {
    const auto have = at(stored, key);
    const auto want = at(acked, key);
    if (have == want) continue;
    // With 5 acknowledged and 6 in the next write, a stored 6 sets holdsNext, while a stored 4 or
    // no value counts as lost. Absence compares like a value, so a key missing from both sides
    // matches.
    if (have == at(after, key)) {
      out.holdsNext = true;
      continue;
    }
    ++out.lostValues;
    if (out.problem.empty())
      out.problem = "\"" + key + "\" holds " + text(have) + ", acknowledged " + text(want);
  }
  return out;
}

}  // namespace reliability
