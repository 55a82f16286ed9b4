// The player's progress as the game reads it back from the settings store. Each input is a list
// of rows written straight into a fresh progress.db, under the game's real keys (and now and
// then another), of every kind SQLite holds: in-range and out-of-range integers, texts of any
// bytes, reals and blobs, as a damaged file or a hand edit could leave them (the table's own
// check is switched off for the writes). Then every reader runs over it: the read-only listing,
// pulserun prefs list (text and JSON), the store the game opens, the progress getters the scenes
// call, and the header of a recorded session.
//
// Beyond not crashing: the listing gives exactly the rows a store may hold (a 32-bit integer or a
// text), sorted by key; so does the game's store, unless a row is one the table's check refuses,
// when the game sets the file aside with a notice and starts afresh; and the getters stay in
// their documented ranges.

#include <sqlite3.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/prefs_list.h"
#include "app/replay_file.h"
#include "catalogue/catalogue_loader.h"
#include "catalogue/player_prefs_controller.h"
#include "engine/world.h"
#include "fuzz_check.h"
#include "platform/progress_database.h"
#include "platform/sqlite_settings_store.h"
#include "platform/stored_progress.h"
#include "progress_keys.h"

namespace {

namespace fs = std::filesystem;

using fuzz::kFixedKeys;
using fuzz::kSongPrefixes;
const char* const kTypeNames[] = {"Ad", "Default", "Currency_Soft", ""};
const int kSongNumbers[] = {
    0, 1, 2, 9, 10, kFirstImportedProgressKey, kFirstImportedProgressKey + 1};

std::string keyFrom(FuzzedDataProvider& in, int& songNumber) {
  switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0:
      return in.ConsumeRandomLengthString(24);
    case 1:
    case 2:
      return in.PickValueInArray(kFixedKeys);
    default: {
      songNumber = in.ConsumeBool() ? in.PickValueInArray(kSongNumbers)
                                    : in.ConsumeIntegralInRange(-5, 3000);
      return in.PickValueInArray(kSongPrefixes) + std::to_string(songNumber);
    }
  }
}

// Binds one value of a kind the input picks; returns what a reader should see, if anything.
std::optional<engine::SettingValue> bindValue(FuzzedDataProvider& in, sqlite3_stmt* stmt) {
  switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0: {
      const auto v = in.ConsumeIntegral<std::int32_t>();
      sqlite3_bind_int(stmt, 2, v);
      return engine::SettingValue{v};
    }
    case 1: {
      const auto v = in.ConsumeIntegral<std::int64_t>();
      sqlite3_bind_int64(stmt, 2, v);
      if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
      return engine::SettingValue{static_cast<std::int32_t>(v)};
    }
    case 2: {
      std::string v = in.ConsumeRandomLengthString(40);
      sqlite3_bind_text(stmt, 2, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
      return engine::SettingValue{std::move(v)};
    }
    case 3: {
      std::string v = in.PickValueInArray(kTypeNames);
      sqlite3_bind_text(stmt, 2, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
      return engine::SettingValue{std::move(v)};
    }
    case 4:
      sqlite3_bind_double(stmt, 2, in.ConsumeFloatingPoint<double>());
      return std::nullopt;
    default: {
      const std::string v = in.ConsumeRandomLengthString(16);
      sqlite3_bind_blob(stmt, 2, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
      return std::nullopt;
    }
  }
}

void exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::fprintf(stderr, "setting up the store failed: %s\n", message ? message : "?");
    std::abort();
  }
}

bool sameEntries(const std::vector<engine::SettingEntry>& a,
                 const std::map<std::string, engine::SettingValue>& b) {
  if (a.size() != b.size()) return false;
  auto it = b.begin();
  for (const engine::SettingEntry& e : a) {
    if (e.key != it->first || e.value != it->second) return false;
    ++it;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::World world;  // the getters reach the store through the current World
  FuzzedDataProvider in(data, size);
  const fs::path dir = fuzz::scratchFolder() / "progress";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path dbPath = dir / platform::SqliteSettingsStore::kDatabaseFileName;

  // What the readers must list: the last row of each key, when it is a kind the store holds.
  std::map<std::string, engine::SettingValue> expected;
  // Keys whose last row the table's check would have refused: the game's store sets such a file
  // aside whole and starts afresh, while the read-only listing skips the rows.
  std::set<std::string> refused;
  std::vector<int> songNumbers = {0};
  {
    sqlite3* db = nullptr;
    if (sqlite3_open(dbPath.c_str(), &db) != SQLITE_OK) std::abort();
    exec(db, "PRAGMA synchronous=OFF");
    exec(db, platform::progress_database::createSchemaSql());
    exec(db, "PRAGMA ignore_check_constraints=ON");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", -1,
                       &insert, nullptr);
    const int rows = in.ConsumeIntegralInRange(0, 16);
    for (int r = 0; r < rows && in.remaining_bytes() > 0; ++r) {
      int songNumber = -1;
      const std::string key = keyFrom(in, songNumber);
      if (songNumber >= 0) songNumbers.push_back(songNumber);
      sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      const auto value = bindValue(in, insert);
      if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
      sqlite3_reset(insert);
      sqlite3_clear_bindings(insert);
      if (value) {
        expected.insert_or_assign(key, *value);
        refused.erase(key);
      } else {
        expected.erase(key);
        refused.insert(key);
      }
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }

  const platform::StoredProgress listed = platform::readStoredProgress(dir);
  fuzz::check(listed.status == platform::StoredProgress::Status::Listed,
              "the read-only listing could not read a sound store");
  fuzz::check(sameEntries(listed.entries, expected),
              "the read-only listing differs from the rows a store may hold");

  for (const bool json : {false, true}) {
    std::ostringstream out, err;
    std::vector<std::string> args = {"--data-dir", dir.string()};
    if (json) args.push_back("--json");
    fuzz::check(pulserun::prefsListCommand(args, out, err) == 0, "pulserun prefs list failed");
  }

  std::string error;
  int notices = 0;
  auto store = platform::SqliteSettingsStore::open(
      dir, [&notices](const std::string&) { ++notices; }, error);
  fuzz::check(store != nullptr, "the game could not open a sound store");
  if (refused.empty()) {
    fuzz::check(notices == 0, "the game set a sound store aside");
    fuzz::check(sameEntries(store->entries(), expected),
                "the store's entries differ from the rows a store may hold");
  } else {
    fuzz::check(notices == 1 && store->entries().empty(),
                "a store with refused rows was neither set aside with a notice nor started afresh");
  }

  world.setSettings(*store);
  for (const int n : songNumbers) {
    (void)PlayerPrefsController::getHigScoreMusic(n);
    (void)PlayerPrefsController::getRankMusic(n);
    (void)PlayerPrefsController::getLikeMusic(n);
    const TypeSong type = PlayerPrefsController::getTypeMusic(n);
    fuzz::check(type == TypeSong::Ad || type == TypeSong::Default, "a third song type read back");
  }
  (void)PlayerPrefsController::firtApp();
  (void)PlayerPrefsController::MusicPlay();
  (void)PlayerPrefsController::MapGame();
  const int offset = PlayerPrefsController::audioOffsetMs();
  fuzz::check(offset >= -PlayerPrefsController::kMaxAudioOffsetMs &&
                  offset <= PlayerPrefsController::kMaxAudioOffsetMs,
              "the audio offset read back is out of its range");
  for (const int volume :
       {PlayerPrefsController::musicVolume(), PlayerPrefsController::effectsVolume()})
    fuzz::check(volume >= 0 && volume <= 100, "a volume read back is out of its range");

  // pulserun play --record starts its file with the progress as the session found it.
  std::ostringstream recorded;
  pulserun::ReplayWriter(recorded).header({"play"}, store->entries());

  static engine::MemorySettingsStore idle;
  world.setSettings(idle);
  store.reset();
  fs::remove_all(dir);
  return 0;
}
