// The crash harness's check of a killed writer's store: it must pass a store that holds what was
// acknowledged (or the one write after it) and catch one that lost a value, went back to an older
// one, or was damaged; otherwise a crash test that reports 0 lost proves nothing.
#include "reliability/store_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/world.h"
#include "platform/sqlite_settings_store.h"
#include "reliability/progress_script.h"
#include "support/temp_folder.h"

namespace {

using engine::SettingEntry;
using engine::SettingValue;
using reliability::checkStore;

// Each store test writes entries through the real SqliteSettingsStore into a fresh temporary
// folder, then hands that folder to checkStore with two states it may hold, kAcknowledged and
// kNext. The two lists differ only in HigScore3, 120 against 180, so that key alone tells which
// state a store is in. The damage test overwrites part of the database file between closing the
// store and checking it. The last test needs no disk: it feeds the same writes to two in-memory
// stores and compares them.
const std::vector<SettingEntry> kAcknowledged = {
    {"HigScore3", SettingValue(120)},
    {"rank3", SettingValue(2)},
    {"typeSong1001", SettingValue(std::string("Ad"))},
};
// The write after them: a better score.
const std::vector<SettingEntry> kNext = {
    {"HigScore3", SettingValue(180)},
    {"rank3", SettingValue(2)},
    {"typeSong1001", SettingValue(std::string("Ad"))},
};

// ASSERT_TRUE returns from this helper only, so after a failed open the test is marked failed but
// the caller still goes on to its check. The store goes out of scope on return, before checkStore
// looks at the folder.
void writeStore(const std::filesystem::path& dir, const std::vector<SettingEntry>& entries) {
  std::string error;
  auto store = platform::SqliteSettingsStore::open(dir, nullptr, error);
  ASSERT_TRUE(store) << error;
  for (const SettingEntry& e : entries) store->set(e.key, e.value);
}

TEST(StoreCheck, PassesTheAcknowledgedStoreOrTheOneWriteAfterIt) {
  struct Case {
    const char* what;
    std::vector<SettingEntry> stored;
    bool holdsNext;
  };
  const Case cases[] = {
      {"as acknowledged", kAcknowledged, false},
      {"with the next write", kNext, true},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so values from the case before cannot fill in for missing ones.
    test_support::TempFolder dir;
    writeStore(dir.path(), c.stored);
    const auto check = checkStore(dir.path(), kAcknowledged, kNext);
    EXPECT_FALSE(check.corrupt) << c.what << ": " << check.problem;
    EXPECT_EQ(check.lostValues, 0) << c.what << ": " << check.problem;
    EXPECT_EQ(check.holdsNext, c.holdsNext) << c.what;
  }
}

TEST(StoreCheck, CountsEveryValueThatIsMissingOlderOrOfTheWrongKind) {
  struct Case {
    const char* what;
    std::vector<SettingEntry> stored;
    int lost;
    const char* problem;
  };
  // The stored lists match neither accepted state. In "an older value" both HigScore3 (90 for 120)
  // and rank3 (1 for 2) differ, so 2 are lost, yet the expected problem names just HigScore3. An
  // extra key counts as a loss too, and text "2" does not equal the number 2.
  const Case cases[] = {
      {"a value missing",
       {{"HigScore3", SettingValue(120)}, {"rank3", SettingValue(2)}},
       1,
       "\"typeSong1001\" holds nothing, acknowledged \"Ad\""},
      {"an older value",
       {{"HigScore3", SettingValue(90)},
        {"rank3", SettingValue(1)},
        {"typeSong1001", SettingValue(std::string("Ad"))}},
       2,
       "\"HigScore3\" holds 90, acknowledged 120"},
      {"the right number as text",
       {{"HigScore3", SettingValue(120)},
        {"rank3", SettingValue(std::string("2"))},
        {"typeSong1001", SettingValue(std::string("Ad"))}},
       1,
       "\"rank3\" holds \"2\", acknowledged 2"},
      {"a key never written",
       {{"HigScore3", SettingValue(120)},
        {"rank3", SettingValue(2)},
        {"typeSong1001", SettingValue(std::string("Ad"))},
        {"Like3", SettingValue(1)}},
       1,
       "\"Like3\" holds 1, acknowledged nothing"},
      {"no store at all", {}, 3, "\"HigScore3\" holds nothing, acknowledged 120"},
  };
  for (const Case& c : cases) {
    test_support::TempFolder dir;
    // An empty list leaves the folder without a database instead of creating an empty one. That
    // must count as all three acknowledged values lost, not as corruption.
    if (!c.stored.empty()) writeStore(dir.path(), c.stored);
    const auto check = checkStore(dir.path(), kAcknowledged, kNext);
    EXPECT_FALSE(check.corrupt) << c.what;
    EXPECT_EQ(check.lostValues, c.lost) << c.what;
    EXPECT_EQ(check.problem, c.problem) << c.what;
  }
}

TEST(StoreCheck, ADamagedStoreIsCorruptAndLeftWhereItIs) {
  test_support::TempFolder dir;
  {
    // The inner scope ends the store's life before the file is read and rewritten below.
    std::string error;
    auto store = platform::SqliteSettingsStore::open(dir.path(), nullptr, error);
    ASSERT_TRUE(store) << error;
    // Enough rows to make the file longer than the range that is damaged; the size assertion below
    // confirms it.
    for (int i = 0; i < 300; ++i) store->setString("typeSong" + std::to_string(i), "Currency_Soft");
  }
  const auto db = dir / "progress.db";
  std::string bytes;
  {
    std::ifstream in(db, std::ios::binary);
    // The empty braces make a default istreambuf_iterator, which marks the end of the stream.
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 4u * 4096);
  std::mt19937 noise(3);
  // Overwrites bytes 8192 to 12287 and keeps the file's length. The SQLite header at the start
  // stays whole, so the file still looks like a database and the damage lies deeper in. The fixed
  // seed gives the same noise on each run.
  for (std::size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(noise());
  // The temporary stream closes at the end of this statement, so the damaged bytes are written out
  // before the check opens the file.
  std::ofstream(db, std::ios::binary) << bytes;

  const auto check = checkStore(dir.path(), kAcknowledged, kNext);
  EXPECT_TRUE(check.corrupt);
  EXPECT_NE(check.problem.find("integrity check"), std::string::npos) << check.problem;
  EXPECT_TRUE(std::filesystem::exists(db)) << "the check must not move the evidence aside";
}

// A writer that restarts at its first unacknowledged step applies a step again: that must leave
// the store as it was, or the harness's expectations would drift from what was written.
TEST(ProgressScript, ApplyingAStepAgainChangesNothing) {
  engine::World world;
  engine::MemorySettingsStore once, twice;
  for (std::uint64_t step = 0; step < 2000; ++step) {
    // One write is made per step and applied once to the first store and twice to the second.
    const auto write = reliability::progressWriteAt(11, step);
    // applyProgressWrite takes no store, so the World's current settings decide where the write
    // lands; they must be switched before each apply.
    world.setSettings(once);
    reliability::applyProgressWrite(write);
    world.setSettings(twice);
    reliability::applyProgressWrite(write);
    reliability::applyProgressWrite(write);
  }
  using Pairs = std::vector<std::pair<std::string, SettingValue>>;
  // Turns entries into pairs, which compare with ==. The vectors must match in order as well as in
  // content.
  const auto pairs = [](const engine::SettingsStore& store) {
    Pairs out;
    for (const SettingEntry& e : store.entries()) out.emplace_back(e.key, e.value);
    return out;
  };
  const Pairs a = pairs(once), b = pairs(twice);
  EXPECT_EQ(a, b);
  // Every kind of progress the game keeps is among the writes.
  for (const char* prefix : {"HigScore", "rank", "Like", "typeSong", "musicplay"}) {
    // Searching backwards from position 0 can only match at the start of the key, so this asks
    // whether the key begins with the prefix.
    EXPECT_TRUE(std::any_of(a.begin(), a.end(), [&](const auto& kv) {
      return kv.first.rfind(prefix, 0) == 0;
    })) << prefix;
  }
}

}  // namespace
