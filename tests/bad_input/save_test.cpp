// A player's save that cannot be used as it is: garbage where the store should be, a store whose
// table is not the game's, values of the wrong kind, a read-only file or folder, and a disk that
// fills up during play. The game says what is wrong once, keeps what was saved before, and never
// crashes.
#include <gmock/gmock.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <regex>

#include "bad_input_fixture.h"
#include "platform/sqlite_settings_store.h"

namespace bad_input {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

class BadSave : public BadInputTest {
 protected:
  void SetUp() override {
    BadInputTest::SetUp();
    songs = catalogue(nlohmann::json::array({goodSong()}));
    fs::create_directories(data);
  }

  Outcome play(const std::function<void()>& inChild = {}) {
    return run({"sim", "--catalogue", songs.string(), "--data-dir", data.string(), "--scene", "2",
                "--song", "0", "--autoplay", "perfect"},
               inChild);
  }

  std::unique_ptr<platform::SqliteSettingsStore> open() {
    std::string error;
    auto store = platform::SqliteSettingsStore::open(data, {}, error);
    EXPECT_TRUE(store) << error;
    return store;
  }

  void sql(const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data / "progress.db").c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
  }

  // The files moved aside, by name.
  std::vector<fs::path> movedAside() {
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(data))
      if (entry.path().filename().string().starts_with("progress.db.corrupt-") &&
          !entry.path().string().ends_with("-wal") && !entry.path().string().ends_with("-shm"))
        aside.push_back(entry.path());
    return aside;
  }

  fs::path songs;
  fs::path data = folder / "save";
};

TEST_F(BadSave, AStoreTheGameCannotReadIsMovedAsideIntactAndAFreshOneStarts) {
  const struct {
    const char* what;
    std::function<void()> make;
    std::string problem;
  } cases[] = {
      {"garbage", [this] { writeFile(data / "progress.db", std::string(6000, '\x7f')); },
       "it is not an SQLite database"},
      {"a table that is not the game's",
       [this] {
         sql("PRAGMA application_id = 1347573070; PRAGMA user_version = 1;"
             "CREATE TABLE settings (name TEXT, number INTEGER);"
             "INSERT INTO settings VALUES ('HigScore0', 50);");
       },
       "its settings table has not the columns key and value the game keeps"},
      {"no table at all", [this] { sql("PRAGMA application_id = 1347573070;"); },
       "its settings table is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data);
    fs::create_directories(data);
    c.make();
    const std::string before = readFile(data / "progress.db");

    const Outcome o = play();
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_THAT(o.out, HasSubstr("\"result\":\"win\""));
    const std::string db = (data / "progress.db").string();
    EXPECT_THAT(o.err, MatchesRegex("progress store \"" + db + "\" could not be read \\(" +
                                    c.problem + "\\); moved it to \"" + db +
                                    "\\.corrupt-[0-9-]+\" and started a fresh store\n"));
    const std::vector<fs::path> aside = movedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), before) << "the old file is kept byte for byte";
    EXPECT_GT(open()->getInt("HigScore0"), 0) << "the new run's score is saved";
  }
}

TEST_F(BadSave, ValuesOfTheWrongKindReadAsUnsetAndTheRestIsKept) {
  {
    auto store = open();
    store->setString("HigScore0", "lots");  // a score is a number
    store->setString("rank0", "three");
    store->setString("musicplay", "the first");
    store->setInt("typeSong3", 7);  // an unlock type is a name
    store->setInt("Like3", 1);
  }
  const Outcome o = play();
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  const auto summary = nlohmann::json::parse(o.out);
  EXPECT_EQ(summary["result"], "win");
  auto store = open();
  EXPECT_EQ(store->getInt("HigScore0"), summary["score"].get<int>()) << "the new best replaces it";
  EXPECT_EQ(store->getInt("rank0"), 3);
  EXPECT_EQ(store->get("typeSong3"), engine::SettingValue(7)) << "what the run did not touch stays";
  EXPECT_EQ(store->getInt("Like3"), 1);
}

// A folder or file nobody may write: for root, a read-only bind mount in a mount namespace of the
// child's own (root ignores permission bits); for anyone else, the permission bits.
std::function<void()> readOnly(const fs::path& path) {
  return [path] {
    if (geteuid() != 0) return;  // the parent took the write bits away
    if (unshare(CLONE_NEWNS) != 0 ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      _exit(77);
  };
}

TEST_F(BadSave, AReadOnlySaveIsRefusedBeforeAnythingRunsAndKept) {
  {
    auto store = open();
    store->setInt("HigScore0", 42);
  }
  const std::string db = (data / "progress.db").string();
  const bool root = geteuid() == 0;
  const struct {
    const char* what;
    fs::path path;
    fs::perms writable;
    std::string message;
  } cases[] = {
      {"the file", data / "progress.db", fs::perms::owner_write,
       "pulserun sim: cannot open the progress store \"" + db +
           "\": the file is read-only; check the folder's permissions and free space, or pass "
           "--data-dir to use another folder"},
      {"the folder", data, fs::perms::owner_write,
       "pulserun sim: cannot write in the data folder \"" + data.string() + "\" (" +
           (root ? "Read-only file system" : "Permission denied") +
           "); make it writable, or pass --data-dir to use another folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.path == data) fs::remove(data / "progress.lock");  // it would be opened, not made
    const std::string before = readFile(data / "progress.db");
    if (!root) fs::permissions(c.path, c.writable, fs::perm_options::remove);
    const Outcome o = play(readOnly(c.path));
    if (!root) fs::permissions(c.path, c.writable, fs::perm_options::add);
    if (o.status == 77) GTEST_SKIP() << "this machine cannot make a read-only mount";
    expectOneLineRefusal(o, c.message);
    EXPECT_EQ(readFile(data / "progress.db"), before);
  }
  EXPECT_EQ(open()->getInt("HigScore0"), 42);
}

TEST_F(BadSave, AFullDiskDuringPlayIsSaidOnceAndTheEarlierStoreIsIntact) {
  // A store left with its write-ahead log part full (the game was killed), then a run whose
  // files may not grow past 32 KiB: the log fills after a write or two, as a full disk would.
  const pid_t killed = fork();
  if (killed == 0) {
    std::string error;
    auto store = platform::SqliteSettingsStore::open(data, {}, error);
    if (!store) _exit(1);
    for (int i = 0; i < 6; ++i) store->setInt("earlier" + std::to_string(i), i);
    _exit(0);  // no close: the log stays as a killed game leaves it
  }
  int status = 0;
  waitpid(killed, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(fs::exists(data / "progress.db-wal"));

  const Outcome o = play([] {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the program
    const rlimit limit{32768, 32768};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_THAT(o.out, HasSubstr("\"result\":\"win\"")) << "the game goes on";
  const std::string db = (data / "progress.db").string();
  EXPECT_THAT(o.err, MatchesRegex("progress store \"" + db +
                                  "\": cannot save \"[A-Za-z0-9]+\" \\(disk I/O error: File too "
                                  "large\\); what was saved before is kept, and new progress is "
                                  "not saved until this is fixed\n"));

  auto store = open();
  ASSERT_TRUE(store);
  EXPECT_TRUE(movedAside().empty()) << "the store opens and passes its integrity check";
  for (int i = 0; i < 6; ++i) EXPECT_EQ(store->getInt("earlier" + std::to_string(i), -1), i);
}

TEST_F(BadSave, AnOutputFileThatCannotBeWrittenWholeIsNoSuccess) {
  // Where /dev is an ordinary folder (a chroot without it mounted), /dev/full would be a new file.
  if (!fs::is_character_file("/dev/full"))
    GTEST_SKIP() << "this test needs the device /dev/full, which refuses every write";
  for (const char* option : {"--events", "--analytics-log"}) {
    SCOPED_TRACE(option);
    const Outcome o = run({"sim", "--catalogue", songs.string(), "--scene", "2", "--song", "0",
                           "--autoplay", "perfect", option, "/dev/full"});
    EXPECT_EQ(o.status, 2);
    EXPECT_THAT(o.out, HasSubstr("\"result\":\"win\"")) << "the run itself went through";
    EXPECT_EQ(o.err,
              std::string("pulserun sim: cannot write the whole of ") +
                  (option == std::string("--events") ? "the event stream" : "the analytics log") +
                  " to '/dev/full' (the disk is full, or the file may not grow); what it "
                  "holds is incomplete\n");
  }
}

}  // namespace
}  // namespace bad_input
