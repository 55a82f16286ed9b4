// `pulserun scores`: the run history of a data folder, all of it or one song's, as a table or
// JSON; it only reads, and a bad argument is named.
#include "app/scores_command.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/sqlite_settings_store.h"
#include "support/temp_folder.h"

namespace {

// What one call leaves behind: its exit status and the full text of both streams.
struct Outcome {
  int status;
  std::string out, err;
};

// Makes fresh streams for each call, so text left by one call can't satisfy a check on the next.
Outcome scores(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = pulserun::scoresCommand(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(ScoresCommand, ListsTheRunsOfAFolderOrOfOneSong) {
  test_support::TempFolder folder{"pulserun-scores"};
  const std::string dir = folder.path().string();
  EXPECT_EQ(scores({"--data-dir", dir}).out, "(no runs are recorded)\n");
  // Looking into a folder without a store counts as an empty history, and must not create the
  // database as a side effect.
  EXPECT_FALSE(std::filesystem::exists(folder / "progress.db")) << "it only reads";
  {
    // The block closes the store before the command reads the folder, so the rows come from what
    // was written to disk.
    std::string error;
    auto store = platform::SqliteSettingsStore::open(folder.path(), nullptr, error);
    ASSERT_TRUE(store) << error;
    // Scores 80, 12 and 95 against the bound of 50 give win, dead, win. The odd run out sits in
    // the middle, so the index checks below hold whether the list starts with the oldest or the
    // newest run.
    for (const auto& [song, score] : {std::pair{1, 80}, std::pair{1000, 12}, std::pair{1, 95}}) {
      engine::RunRecord run;
      run.song = song;
      run.score = score;
      run.sync = "classic";
      run.won = score > 50;
      store->history()->add(run);
    }
  }
  const Outcome all = scores({"--data-dir", dir, "--json"});
  ASSERT_EQ(all.status, 0) << all.err;
  const auto list = nlohmann::json::parse(all.out);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1]["song"], 1000);
  EXPECT_EQ(list[0]["result"], "win");
  EXPECT_EQ(list[1]["result"], "dead");

  // SONG is accepted before the options here and after them in the table call. Song 1 has two of
  // the three runs.
  const Outcome one = scores({"1", "--data-dir", dir, "--json"});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(nlohmann::json::parse(one.out).size(), 2u);
  const Outcome table = scores({"--data-dir", dir, "1000"});
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_NE(table.out.find("classic"), std::string::npos) << table.out;
  EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), 2) << "a heading and a run";
}

TEST(ScoresCommand, NamesWhatIsWrongWithItsArguments) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"first", "--data-dir", "/nowhere"},
       "SONG is a progress key, a whole number of 0 or more (got \"first\")"},
      {{"1", "2", "--data-dir", "/nowhere"}, "give one SONG at most (got \"2\")"},
      {{"--fast"}, "unknown option \"--fast\""},
  };
  for (const auto& c : cases) {
    const Outcome o = scores(c.args);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    // Position 0 means that the message starts with the command's name.
    EXPECT_EQ(o.err.find("pulserun scores: "), 0u) << o.err;
  }
}

}  // namespace
