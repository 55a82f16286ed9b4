// The run history in the progress database: rows read back as written, a store from before the
// history opens with its progress and an empty history, and a history table that is not the
// game's is set aside without costing the stored progress.
#include "platform/sqlite_run_history.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/sqlite_settings_store.h"
#include "platform/stored_progress.h"
#include "support/temp_folder.h"

namespace {

using platform::SqliteSettingsStore;
using testing::HasSubstr;

// Opens the store on a temporary folder, and can reach its database file directly through SQLite.
// The log gathers lines from every open in a test, so checks on its size cover all of them.
class RunHistoryTest : public ::testing::Test {
 protected:
  // EXPECT is used because gtest's ASSERT macros work only in functions returning void. The log
  // callback captures this, so a store must not outlive the fixture.
  std::unique_ptr<SqliteSettingsStore> open() {
    std::string error;
    auto store = SqliteSettingsStore::open(
        folder.path(), [this](const std::string& line) { log.push_back(line); }, error);
    EXPECT_TRUE(store) << error;
    return store;
  }
  // Changes the database behind the store's back, as an older game or a hand edit would.
  void edit(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder.path() / "progress.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  // Winning picks the stars, completion and continues, so won and lost runs differ in more than
  // their flag. Date and version are not set here, though the read-back test expects both to be
  // filled in.
  static engine::RunRecord run(int song, int score, bool won) {
    engine::RunRecord r;
    r.song = song;
    r.score = score;
    r.stars = won ? 3 : 1;
    r.completed = won ? 1.0 : 0.25;
    r.perfect = 30;
    r.good = 4;
    r.missed = 2;
    r.continues = won ? 0 : 1;
    r.sync = "precise";
    r.offsetMs = -35;
    r.won = won;
    return r;
  }

  test_support::TempFolder folder{"pulserun-history"};
  std::vector<std::string> log;
};

TEST_F(RunHistoryTest, RunsReadBackAsWrittenAcrossReopeningAndBySong) {
  {
    // The inner scope closes this store, so the rows checked below come from a fresh open and not
    // from memory.
    auto store = open();
    ASSERT_NE(store->history(), nullptr);
    store->history()->add(run(2, 120, true));
    store->history()->add(run(1000, 40, false));
    store->history()->add(run(2, 90, false));
  }
  auto store = open();
  const auto all = store->history()->runs(std::nullopt);
  ASSERT_EQ(all.size(), 3u);
  // Runs come back in the order they were added, so the first is song 2's win with 120 points.
  const engine::RunRecord& first = all[0];
  EXPECT_EQ(first.song, 2);
  EXPECT_EQ(first.score, 120);
  EXPECT_EQ(first.stars, 3);
  EXPECT_DOUBLE_EQ(first.completed, 1.0);
  // 30 perfect, 4 good and 2 missed make 36.
  EXPECT_EQ(first.perfect + first.good + first.missed, 36);
  EXPECT_EQ(first.sync, "precise");
  EXPECT_EQ(first.offsetMs, -35);
  EXPECT_TRUE(first.won);
  EXPECT_FALSE(first.version.empty()) << "the game's version is filled in";
  EXPECT_THAT(first.date, testing::MatchesRegex("20[0-9][0-9]-[0-9][0-9]-[0-9][0-9]T.*Z"));
  EXPECT_EQ(all[1].continues, 1);
  const auto song2 = store->history()->runs(2);
  ASSERT_EQ(song2.size(), 2u);
  // Song 2 scored 120 and 90; the run of song 1000 is filtered out.
  EXPECT_EQ(engine::bestScore(song2), 120);
  EXPECT_TRUE(store->history()->runs(7).empty());
  // The listing reads the same without the store's open path.
  store.reset();
  EXPECT_EQ(platform::readStoredProgress(folder.path()).runs.size(), 3u);
}

TEST_F(RunHistoryTest, AStoreFromBeforeTheHistoryOpensWithItsProgressAndNoRuns) {
  // The temporary store closes at the end of this statement, before edit opens the same file.
  open()->setInt("HigScore0", 77);
  edit("DROP TABLE run_history");
  // This must come before the store is opened again, since opening creates the missing table and
  // the old layout would no longer be tested.
  EXPECT_TRUE(platform::readStoredProgress(folder.path()).runs.empty())
      << "the listing reads an old store too";
  auto store = open();
  EXPECT_EQ(store->getInt("HigScore0"), 77);
  ASSERT_NE(store->history(), nullptr);
  EXPECT_TRUE(store->history()->runs(std::nullopt).empty());
  store->history()->add(run(0, 10, false));
  EXPECT_EQ(store->history()->runs(0).size(), 1u);
  // Adding a missing table is no cause for a log line. The message after << is evaluated only if
  // the check fails, so front() is not called on an empty log.
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(RunHistoryTest, AHistoryTableNotTheGamesIsSetAsideAndTheProgressKept) {
  {
    auto store = open();
    store->setInt("HigScore3", 55);
    store->setString("musicplay", "3");
  }
  // The table has the right name but the wrong columns, and holds a row.
  edit(
      "DROP TABLE run_history; CREATE TABLE run_history (song TEXT, points REAL);"
      "INSERT INTO run_history VALUES ('x', 1.5)");
  auto store = open();
  EXPECT_EQ(store->getInt("HigScore3"), 55);
  EXPECT_EQ(store->getString("musicplay"), "3");
  ASSERT_NE(store->history(), nullptr);
  EXPECT_TRUE(store->history()->runs(std::nullopt).empty());
  store->history()->add(run(3, 20, true));
  EXPECT_EQ(store->history()->runs(3).size(), 1u);
  // Two opens have run by now, and only the one that met the foreign table logged.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_THAT(log[0], HasSubstr("renamed it to run_history_aside_"));
  store.reset();
  // Set aside, not deleted.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder.path() / "progress.db").c_str(), &db), SQLITE_OK);
  // Starting from 0 means that a query that fails or finds nothing also fails the check below.
  int aside = 0;
  sqlite3_exec(
      db, "SELECT count(*) FROM sqlite_schema WHERE name LIKE 'run_history_aside_%'",
      [](void* into, int, char** values, char**) {
        *static_cast<int*>(into) = std::stoi(values[0]);
        // Any value other than 0 would make sqlite3_exec stop with an error.
        return 0;
      },
      &aside, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(aside, 1);
}

}  // namespace
