// `pulserun prefs list`: every stored key with its value and kind, sorted, as text or JSON; it
// only reads, so a folder is left exactly as it was found, whether it holds a good store, a
// broken one, a store a running game holds, or nothing at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/prefs_list.h"
#include "platform/sqlite_settings_store.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Every file under a folder with a digest of its bytes: what "left exactly as it was" compares.
// The shared-memory index beside a write-ahead log is memory SQLite shares between connections
// (a reader marks its place there), so only its presence counts.
std::map<std::string, std::size_t> snapshot(const fs::path& dir) {
  std::map<std::string, std::size_t> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it); ++it) {
    const std::string name = fs::relative(it->path(), dir).string();
    if (it->is_directory() || name.ends_with("-shm")) {
      files[name] = 0;
      continue;
    }
    std::ifstream in(it->path(), std::ios::binary);
    files[name] = std::hash<std::string>{}({std::istreambuf_iterator<char>(in), {}});
  }
  return files;
}

class PrefsListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto store = open();
    ASSERT_TRUE(store);
    store->setInt("rank10", 3);
    store->setString("typeSong1", "Ad");
    store->setInt("HigScore0", 120);
  }
  std::unique_ptr<platform::SqliteSettingsStore> open() {
    std::string error;
    auto store = platform::SqliteSettingsStore::open(dir, {}, error);
    EXPECT_TRUE(store) << error;
    return store;
  }
  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return pulserun::prefsListCommand(args, out, err);
  }
  test_support::TempFolder folder{"pulserun-prefs"};
  fs::path dir = folder / "data";
  std::ostringstream out, err;
};

TEST_F(PrefsListTest, ListsEveryKeySortedWithItsKind) {
  const auto before = snapshot(folder.path());
  ASSERT_EQ(run({"--data-dir", dir.string()}), 0) << err.str();
  std::string text = out.str();
  auto a = text.find("HigScore0"), b = text.find("rank10"), c = text.find("typeSong1");
  ASSERT_NE(c, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_NE(text.find("\"Ad\""), std::string::npos);
  EXPECT_NE(text.find("integer"), std::string::npos);
  EXPECT_NE(text.find("text"), std::string::npos);

  ASSERT_EQ(run({"--json", "--data-dir", dir.string()}), 0);
  auto j = nlohmann::json::parse(out.str());
  EXPECT_EQ(j, nlohmann::json::parse(R"({"HigScore0":120,"rank10":3,"typeSong1":"Ad"})"));
  EXPECT_EQ(snapshot(folder.path()), before) << "listing created or changed a file";
}

TEST_F(PrefsListTest, ATextThatIsNotUtf8IsListedWithReplacementCharacters) {
  // A hand edit or a damaged file can leave any bytes in a text; the game itself writes none.
  open()->setString("name\xff", "A\xC3");
  for (const bool json : {false, true}) {
    std::vector<std::string> args = {"--data-dir", dir.string()};
    if (json) args.push_back("--json");
    ASSERT_EQ(run(args), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("A\xEF\xBF\xBD"));  // "A" and U+FFFD
  }
  EXPECT_EQ(nlohmann::json::parse(out.str()).at("name\xEF\xBF\xBD"), "A\xEF\xBF\xBD");
}

TEST_F(PrefsListTest, ReadsTheStoreARunningGameHolds) {
  // The game is another process: it holds the folder's lock, and its last writes are still in
  // the write-ahead log, not yet in the database file.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t game = fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    std::string error;
    auto store = platform::SqliteSettingsStore::open(dir, {}, error);
    if (!store) _exit(1);
    store->setInt("HigScore0", 150);
    store->setInt("Like2", 1);
    if (write(ready[1], "w", 1) != 1) _exit(2);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char c = 0;
  const bool written = read(ready[0], &c, 1) == 1;
  const auto before = snapshot(folder.path());
  const int status = written ? run({"--json", "--data-dir", dir.string()}) : -1;
  const auto after = snapshot(folder.path());
  kill(game, SIGKILL);
  waitpid(game, nullptr, 0);
  close(ready[0]);

  ASSERT_TRUE(written) << "the game could not open its store";
  ASSERT_EQ(status, 0) << err.str();
  EXPECT_EQ(nlohmann::json::parse(out.str()),
            nlohmann::json::parse(R"({"HigScore0":150,"Like2":1,"rank10":3,"typeSong1":"Ad"})"));
  EXPECT_TRUE(before.count("data/progress.db-wal")) << "the game's writes wait in its log";
  EXPECT_EQ(after, before);
}

TEST_F(PrefsListTest, ABrokenStoreIsReportedAndLeftInPlace) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;  // written into the data folder
    std::string message;
  };
  const Case cases[] = {
      {"a file that is no database",
       {{"progress.db", std::string(4096, 'x')}},
       "it is not an SQLite database; it is left as it is"},
      {"an empty database with a log",
       {{"progress.db", ""}, {"progress.db-wal", "log"}},
       "the database file is empty but its write-ahead log is not"},
      // Reading a log needs its index; making one would write in the folder.
      {"a log without its index",
       {{"progress.db-wal", "log"}},
       "its write-ahead log \"progress.db-wal\" has no shared-memory index \"progress.db-shm\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [name, bytes] : c.files) std::ofstream(dir / name, std::ios::binary) << bytes;
    const auto before = snapshot(folder.path());
    EXPECT_EQ(run({"--data-dir", dir.string()}), 1);
    EXPECT_THAT(err.str(), HasSubstr("pulserun prefs list: cannot read the progress store \"" +
                                     (dir / "progress.db").string() + "\": " + c.message));
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(snapshot(folder.path()), before) << "the store must be left byte for byte";
    fs::remove_all(dir);
    SetUp();
  }
}

TEST_F(PrefsListTest, AFolderWithoutAStoreHasNoKeysAndStaysAsItWas) {
  const fs::path missing = folder / "never" / "made";
  ASSERT_EQ(run({"--data-dir", missing.string()}), 0) << err.str();
  EXPECT_EQ(out.str(), "(no progress is stored in " + missing.string() + ")\n");
  EXPECT_FALSE(fs::exists(folder / "never")) << "the folder must stay missing";
  ASSERT_EQ(run({"--json", "--data-dir", missing.string()}), 0);
  EXPECT_EQ(out.str(), "{}\n");

  const fs::path empty = folder / "empty";
  fs::create_directories(empty);
  ASSERT_EQ(run({"--data-dir", empty.string()}), 0) << err.str();
  EXPECT_TRUE(fs::is_empty(empty)) << "no lock file, database or log appears";
}

TEST_F(PrefsListTest, RefusesBadArgumentsInOneLine) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--data-dir"}, "--data-dir needs a value: a folder"},
      {{"--data-dir", "--json"}, "--data-dir needs a value: a folder"},
      {{"--colour"}, "unknown option \"--colour\""},
      {{"stray"}, "unexpected argument \"stray\""},
  };
  for (const auto& [args, why] : cases) {
    EXPECT_EQ(run(args), 2);
    EXPECT_EQ(err.str(), "pulserun prefs list: " + why + "; see 'pulserun prefs list --help'\n");
  }
  EXPECT_EQ(run({"--help"}), 0);
  EXPECT_THAT(out.str(), HasSubstr("Exit status"));
}

}  // namespace
