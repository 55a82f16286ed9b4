// The SQLite settings store: values and kinds across reopening, full syncs, committed writes
// surviving a killed process, unreadable files moved aside intact, and one running game per data
// folder.
#include "platform/sqlite_settings_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "catalogue/player_prefs_controller.h"
#include "engine/world.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using engine::SettingValue;
using platform::SqliteSettingsStore;
using testing::HasSubstr;

namespace {

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class SqliteStoreTest : public testing::Test {
 protected:
  std::unique_ptr<SqliteSettingsStore> open() {
    std::string error;
    auto store = SqliteSettingsStore::open(
        dir, [this](const std::string& line) { logs.push_back(line); }, error);
    EXPECT_TRUE(store) << error;
    EXPECT_EQ(error, "");
    return store;
  }

  // The error of an open that must fail.
  std::string refusal(const fs::path& folder) {
    std::string error;
    auto store = SqliteSettingsStore::open(folder, nullptr, error);
    EXPECT_FALSE(store);
    return error;
  }

  fs::path dbPath() const { return dir / "progress.db"; }

  // A child process that opens its own store on `dir` and runs `body` with it, telling the
  // parent through `out`; the parent reads the other end of the pipe.
  struct Child {
    pid_t pid = -1;
    int in = -1;
  };
  Child forkWithStore(void (*body)(SqliteSettingsStore& store, int out)) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    EXPECT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      std::string error;
      auto store = SqliteSettingsStore::open(dir, nullptr, error);
      if (!store) _exit(1);
      body(*store, pipeFds[1]);
      _exit(0);
    }
    close(pipeFds[1]);
    return {child, pipeFds[0]};
  }
  // Kills the child with SIGKILL and returns its wait status.
  static int kill9(const Child& child) {
    kill(child.pid, SIGKILL);
    int status = 0;
    waitpid(child.pid, &status, 0);
    close(child.in);
    return status;
  }

  test_support::TempFolder folder{"pulserun-store"};
  fs::path root = folder.path();
  fs::path dir = root / "data";
  std::vector<std::string> logs;
};

// Keys and values chosen to trip a store that splices text into SQL, folds text digits into
// integers, or clips the integer range.
const std::vector<std::pair<std::string, SettingValue>> kSamples = {
    {"HigScore0", 50},
    {"rank10", 3},
    {"typeSong1", std::string("Currency_Soft")},
    {"digits as text", std::string("12")},
    {"empty text", std::string()},
    {"lowest", std::numeric_limits<std::int32_t>::min()},
    {"highest", std::numeric_limits<std::int32_t>::max()},
    {"it's'; DROP TABLE settings; --", std::string("x'); DELETE FROM settings; --")},
    {"unicode \xc3\xa9\xe2\x99\xaa", std::string("caf\xc3\xa9")},
};

TEST_F(SqliteStoreTest, ValuesKeepTheirKindAcrossReopening) {
  {
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->get("HigScore0"));
    EXPECT_EQ(store->getInt("HigScore0"), 0);
    EXPECT_EQ(store->getString("HigScore0"), "");
    for (auto& [key, value] : kSamples) store->set(key, value);
    // Writing the other kind replaces the key's value and its kind.
    store->set("switches", 7);
    store->set("switches", std::string("seven"));
    store->set("switches back", std::string("eight"));
    store->set("switches back", 8);
  }
  auto store = open();
  ASSERT_TRUE(store);
  for (auto& [key, value] : kSamples) EXPECT_EQ(store->get(key), value) << key;
  EXPECT_EQ(store->get("switches"), SettingValue(std::string("seven")));
  EXPECT_EQ(store->getInt("switches"), 0);
  EXPECT_EQ(store->get("switches back"), SettingValue(8));
  EXPECT_EQ(store->entries().size(), kSamples.size() + 2);
  EXPECT_TRUE(logs.empty());
}

// The connection the store opened last, caught as SQLite opens it.
sqlite3* g_opened = nullptr;
int catchConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
  g_opened = db;
  return SQLITE_OK;
}

TEST_F(SqliteStoreTest, OpensWithFullSyncsSoEveryReturnedWriteIsOnDisk) {
  auto entry = reinterpret_cast<void (*)()>(catchConnection);
  ASSERT_EQ(sqlite3_auto_extension(entry), SQLITE_OK);
  for (const char* opening : {"a fresh store", "the same store again"}) {
    g_opened = nullptr;
    auto store = open();
    if (!store || !g_opened) {
      ADD_FAILURE() << opening << ": no connection seen";
      break;
    }
    std::string synchronous;
    sqlite3_exec(
        g_opened, "PRAGMA synchronous",
        [](void* into, int, char** values, char**) {
          *static_cast<std::string*>(into) = values[0];
          return 0;
        },
        &synchronous, nullptr);
    EXPECT_EQ(synchronous, "2") << opening << " (FULL)";
  }
  sqlite3_cancel_auto_extension(entry);
  g_opened = nullptr;
}

TEST_F(SqliteStoreTest, EntriesAreSortedByKeyLikeTheMemoryStore) {
  auto store = open();
  ASSERT_TRUE(store);
  engine::MemorySettingsStore memory;
  // Byte order: upper case before lower, "rank10" between "rank1" and "rank2", UTF-8 last.
  for (const char* key : {"rank2", "rank10", "\xc3\xa9t\xc3\xa9", "Like0", "rank1", "landau", ""}) {
    store->set(key, 1);
    memory.set(key, 1);
  }
  store->set("musicplay", std::string("text"));
  memory.set("musicplay", std::string("text"));

  auto keysOf = [](const std::vector<engine::SettingEntry>& entries) {
    std::vector<std::string> keys;
    for (auto& e : entries) keys.push_back(e.key);
    return keys;
  };
  auto got = store->entries();
  EXPECT_EQ(keysOf(got), keysOf(memory.entries()));
  EXPECT_EQ(keysOf(got).front(), "");
  EXPECT_EQ(got[3].key, "musicplay");
  EXPECT_EQ(got[3].value, SettingValue(std::string("text")));
}

TEST_F(SqliteStoreTest, ObserverHearsAWriteOnceItIsCommitted) {
  auto store = open();
  ASSERT_TRUE(store);
  // What another connection sees at the moment of the call: committed data only.
  std::vector<std::string> heard;
  store->setWriteObserver([&](const std::string& key, const SettingValue& value) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dbPath().c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(other, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::string seen = sqlite3_step(stmt) == SQLITE_ROW
                           ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                           : "<absent>";
    sqlite3_finalize(stmt);
    sqlite3_close(other);
    std::string wrote = std::holds_alternative<std::int32_t>(value)
                            ? std::to_string(std::get<std::int32_t>(value))
                            : std::get<std::string>(value);
    heard.push_back(key + "=" + wrote + " seen " + seen);
  });
  store->setInt("rank3", 2);
  store->setString("typeSong3", "Ad");
  EXPECT_THAT(heard, testing::ElementsAre("rank3=2 seen 2", "typeSong3=Ad seen Ad"));
}

// A child process writes, tells the parent after each set() has returned, and is killed with
// SIGKILL at once: every write it reported must be there afterwards.
TEST_F(SqliteStoreTest, ReturnedWritesSurviveTheProcessBeingKilled) {
  Child child = forkWithStore([](SqliteSettingsStore& store, int out) {
    store.setInt("HigScore4", 1234);
    store.setString("typeSong4", "Default");
    for (std::int32_t n = 1;; ++n) {
      store.setInt("counter", n);
      if (write(out, "w", 1) != 1) _exit(2);
    }
  });
  int confirmed = 0;
  char c;
  while (confirmed < 25 && read(child.in, &c, 1) == 1) ++confirmed;
  int status = kill9(child);
  ASSERT_EQ(confirmed, 25) << "the child stopped early, status " << status;
  ASSERT_TRUE(WIFSIGNALED(status));

  auto store = open();  // the dead child's lock went with it
  ASSERT_TRUE(store);
  EXPECT_EQ(store->get("HigScore4"), SettingValue(1234));
  EXPECT_EQ(store->get("typeSong4"), SettingValue(std::string("Default")));
  EXPECT_GE(store->getInt("counter"), confirmed);
  EXPECT_TRUE(logs.empty()) << logs.front();
}

// ---- unreadable files ----------------------------------------------------------------------

struct BadFile {
  const char* what;
  std::string (*bytes)(const fs::path& dir);
};

std::string randomBytes(const fs::path&) {
  std::mt19937 gen(7);
  std::string bytes(8192, '\0');
  for (char& b : bytes) b = static_cast<char>(gen());
  return bytes;
}

std::string textFile(const fs::path&) {
  return "musicplay=3\nHigScore0=120\n";
}

// Empty, with a log beside it: SQLite left alone would delete that log.
std::string emptyFile(const fs::path&) {
  return "";
}

// The bytes of a real store with enough entries to span many pages.
std::string realStore(const fs::path& dir) {
  std::string error;
  {
    auto store = SqliteSettingsStore::open(dir, nullptr, error);
    for (int i = 0; i < 250; ++i)
      store->setString("typeSong" + std::to_string(i), std::string(60, 'x'));
  }
  std::string whole = readFile(dir / "progress.db");
  EXPECT_GT(whole.size(), 4 * 4096u);
  fs::remove(dir / "progress.db");
  return whole;
}

std::string truncatedStore(const fs::path& dir) {
  return realStore(dir).substr(0, 2 * 4096);
}

// Whole and with a sound header and schema, but one page of its table overwritten.
std::string damagedStore(const fs::path& dir) {
  std::string bytes = realStore(dir);
  std::string noise = randomBytes(dir);
  bytes.replace(2 * 4096, 4096, noise, 0, 4096);
  return bytes;
}

// Ours by its header, but its table is gone.
std::string storeWithoutItsTable(const fs::path& dir) {
  const fs::path path = dir / "copy.db";
  writeFile(path, realStore(dir));
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "DROP TABLE settings; PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::string bytes = readFile(path);
  fs::remove(path);
  return bytes;
}

// A sound SQLite file, but not one of ours.
std::string otherProgramsDatabase(const fs::path& dir) {
  fs::path path = dir / "other.db";
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE photos (id INTEGER); INSERT INTO photos VALUES (1);", nullptr,
               nullptr, nullptr);
  sqlite3_close(db);
  std::string bytes = readFile(path);
  fs::remove(path);
  return bytes;
}

const BadFile kBadFiles[] = {
    {"random bytes", randomBytes},
    {"a text file", textFile},
    {"an empty file", emptyFile},
    {"a truncated store", truncatedStore},
    {"a store with a damaged page", damagedStore},
    {"a store without its table", storeWithoutItsTable},
    {"another program's database", otherProgramsDatabase},
};

const std::regex kAsideName(R"(progress\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");

TEST_F(SqliteStoreTest, UnreadableFileIsMovedAsideIntactAndAFreshStoreStarts) {
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string original = bad.bytes(dir);
    writeFile(dbPath(), original);
    // A log left beside it belongs to it and goes with it, unread by the new store.
    const std::string log = std::string("log of ") + bad.what;
    writeFile(dir / "progress.db-wal", log);
    logs.clear();

    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->entries().empty());
    store->setInt("firtApp", 1);

    std::vector<std::string> aside;
    for (auto& name : filesIn(dir))
      if (std::regex_match(name, kAsideName)) aside.push_back(name);
    ASSERT_EQ(aside.size(), 1u) << testing::PrintToString(filesIn(dir));
    EXPECT_EQ(readFile(dir / aside[0]), original);
    EXPECT_EQ(readFile(dir / (aside[0] + "-wal")), log);

    ASSERT_EQ(logs.size(), 1u);
    EXPECT_THAT(logs[0], HasSubstr(dbPath().string()));
    EXPECT_THAT(logs[0], HasSubstr((dir / aside[0]).string()));

    store.reset();
    store = open();
    EXPECT_EQ(store->get("firtApp"), SettingValue(1));
    EXPECT_EQ(logs.size(), 1u) << "the fresh store must open cleanly";
  }
}

TEST_F(SqliteStoreTest, MovedAsideFilesNeverOverwriteEarlierOnes) {
  fs::create_directories(dir);
  // Twice within the same second: the second copy needs its own name.
  std::vector<std::string> originals = {"first broken file", "second broken file"};
  for (auto& bytes : originals) {
    writeFile(dbPath(), bytes);
    open();
  }
  std::vector<std::string> contents;
  for (auto& name : filesIn(dir))
    if (std::regex_match(name, kAsideName)) contents.push_back(readFile(dir / name));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, originals);
  EXPECT_EQ(logs.size(), 2u);
}

// ---- one game per folder, and folders that cannot be used -----------------------------------

TEST_F(SqliteStoreTest, ASecondOpenOfTheFolderIsRefusedUntilTheFirstCloses) {
  auto first = open();
  ASSERT_TRUE(first);
  std::string error = refusal(dir);
  EXPECT_THAT(error, HasSubstr(dir.string()));
  EXPECT_THAT(error, HasSubstr("in use by another running Pulse Run (pid " +
                               std::to_string(getpid()) + ")"));
  EXPECT_THAT(error, HasSubstr("--data-dir"));

  first->setInt("musicplay", 2);
  first.reset();
  auto second = open();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->getInt("musicplay"), 2);
}

TEST_F(SqliteStoreTest, AFolderHeldByAnotherProcessNamesItsPid) {
  Child child = forkWithStore([](SqliteSettingsStore&, int out) {
    if (write(out, "o", 1) != 1) _exit(1);
    pause();
  });
  char c = 0;
  bool opened = read(child.in, &c, 1) == 1;
  std::string error = opened ? refusal(dir) : "";
  kill9(child);
  ASSERT_TRUE(opened);
  EXPECT_THAT(error, HasSubstr("(pid " + std::to_string(child.pid) + ")"));
}

TEST_F(SqliteStoreTest, AFolderThatCannotBeUsedGivesAClearError) {
  writeFile(root / "a file", "");
  for (const fs::path& folder : {root / "a file", root / "a file" / "data"}) {
    SCOPED_TRACE(folder.string());
    std::string error = refusal(folder);
    EXPECT_THAT(error, HasSubstr(folder.string()));
    EXPECT_THAT(error, HasSubstr("--data-dir"));
  }
}

TEST_F(SqliteStoreTest, AReadOnlyFolderGivesAClearError) {
  // A folder of the test's own that takes no new file. Root ignores permission bits, so as root
  // the open is tried in a child that has given root up first; nothing is ever written outside
  // the test's folder.
  const fs::path readOnly = root / "read-only";
  fs::create_directories(readOnly);
  const auto readAndEnter = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(readOnly, readAndEnter);
  std::string error;
  if (geteuid() != 0) {
    error = refusal(readOnly);
  } else {
    fs::permissions(root, readAndEnter | fs::perms::owner_write);
    constexpr int kCannotDropRoot = 3;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      constexpr uid_t kNobody = 65534;
      if (setgid(kNobody) != 0 || setuid(kNobody) != 0 || access(readOnly.c_str(), X_OK) != 0)
        _exit(kCannotDropRoot);
      std::string childError;
      const bool opened = SqliteSettingsStore::open(readOnly, nullptr, childError) != nullptr;
      const bool told = write(pipeFds[1], childError.data(), childError.size()) ==
                        static_cast<ssize_t>(childError.size());
      _exit(opened || !told ? 1 : 0);
    }
    close(pipeFds[1]);
    char buffer[512];
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
      error.append(buffer, got);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDropRoot)
      GTEST_SKIP() << "running as root, and no unprivileged user could reach " << readOnly;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the store opened: " << error;
  }
  EXPECT_THAT(error, HasSubstr("cannot write in the data folder \"" + readOnly.string() + "\" ("));
  EXPECT_THAT(error, HasSubstr("make it writable, or pass --data-dir"));
  EXPECT_TRUE(fs::is_empty(readOnly));
}

// ---- the progress store on top ---------------------------------------------------------------

TEST_F(SqliteStoreTest, ProgressWrittenThroughTheFacadeIsFoundAfterARestart) {
  engine::World world;
  engine::MemorySettingsStore between;
  {
    auto store = open();
    ASSERT_TRUE(store);
    world.setSettings(*store);
    PlayerPrefsController::setHigScoreMusic(0, 120);
    PlayerPrefsController::setRankMusic(10, 2);
    PlayerPrefsController::setRankMusic(10, 1);
    PlayerPrefsController::setTypeMusic(3, TypeSong::Currency_Soft);
    PlayerPrefsController::setLikeMusic(1, 1);
    PlayerPrefsController::setMusicPlay(3);
    world.setSettings(between);
  }
  auto store = open();
  ASSERT_TRUE(store);
  world.setSettings(*store);
  EXPECT_EQ(PlayerPrefsController::getHigScoreMusic(0), 120);
  EXPECT_EQ(PlayerPrefsController::getRankMusic(10), 2);
  EXPECT_EQ(PlayerPrefsController::getRankMusic(1), 0);
  EXPECT_EQ(PlayerPrefsController::getTypeMusic(3), TypeSong::Default);
  EXPECT_TRUE(PlayerPrefsController::getLikeMusic(1));
  EXPECT_EQ(PlayerPrefsController::MusicPlay(), 3);
  EXPECT_EQ(store->get("typeSong3"), SettingValue(std::string("Currency_Soft")));
  world.setSettings(between);
}

}  // namespace
