// The queue's workers: songs analysed side by side get the records one worker gives them, and
// progress counts every file found, folders walked included.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "song_files.h"
#include "song_import/import_queue.h"
#include "support/temp_folder.h"

namespace {

using namespace import_test;
using song_import::ImportOutcome;

// The same five files are imported twice, by one worker and then by four, and the records compared
// by source path.
TEST(ImportQueue, ParallelWorkersGiveTheRecordsOneWorkerGives) {
  test_support::TempFolder music{"pulserun-music"}, data{"pulserun-data"};
  // Songs 0, 2 and 4 go to album0, 1 and 3 to album1; the tempos 85, 102, 119, 136 and 153 make
  // their bytes differ, so none counts as already imported.
  for (int i = 0; i < 5; ++i)
    writeLoop(music / ("album" + std::to_string(i % 2)) / ("song" + std::to_string(i) + ".wav"),
              85 + 17 * i);
  std::map<std::string, nlohmann::json> records[2];
  for (int workers : {1, 4}) {
    SCOPED_TRACE(workers);
    // Each run has its own catalogue; in a shared one the second run would find every song already
    // imported.
    const fs::path catalogue = data / std::to_string(workers) / "catalogue.json";
    song_import::ImportQueue queue(importInto(catalogue, workers));
    queue.add({music / "album0"});
    queue.add({music / "album1"});  // while the first is at work
    queue.wait();
    EXPECT_FALSE(queue.busy());
    const song_import::ImportProgress done = queue.progress();
    // Five files from two added folders: the folders themselves are not counted.
    EXPECT_EQ(done.done, 5);
    EXPECT_EQ(done.total, 5);
    EXPECT_DOUBLE_EQ(done.share, 1.0);
    const std::vector<ImportOutcome> outcomes = queue.takeFinished();
    ASSERT_EQ(outcomes.size(), 5u);
    for (const ImportOutcome& o : outcomes) {
      EXPECT_EQ(o.kind, ImportOutcome::Kind::Added) << o.why;
      EXPECT_GE(o.catalogueIndex, 0);
    }
    EXPECT_TRUE(queue.takeFinished().empty()) << "each outcome is taken once";
    for (auto [source, record] : recordsBySource(catalogue)) {
      record.erase("progressKey");  // given in the order songs finish
      // Keyed by source, so the order in which songs finish does not affect the comparison.
      records[workers == 1 ? 0 : 1][source] = record;
    }
  }
  // Without this, two empty maps would compare equal.
  ASSERT_EQ(records[0].size(), 5u);
  EXPECT_EQ(records[0], records[1]);
}

TEST(ImportQueue, ACancelledQueueAddsNothingMore) {
  test_support::TempFolder music{"pulserun-music"}, data{"pulserun-data"};
  for (int i = 0; i < 4; ++i) writeLoop(music / ("song" + std::to_string(i) + ".wav"), 100 + 9 * i);
  const fs::path catalogue = data / "catalogue.json";
  {
    song_import::ImportQueue queue(importInto(catalogue, 1));
    queue.add({music.path()});
    queue.cancel();
    queue.wait();
    EXPECT_FALSE(queue.busy());
    // Cancelled files may or may not leave an outcome; the test asks only that none is Added.
    for (const ImportOutcome& o : queue.takeFinished())
      EXPECT_NE(o.kind, ImportOutcome::Kind::Added) << o.source;
  }
  // No song landed, so not even an empty catalogue may be there.
  std::error_code ec;
  EXPECT_FALSE(fs::exists(catalogue, ec));

  // A cancel ends what was asked before it, not what is asked after.
  song_import::ImportQueue queue(importInto(catalogue, 1));
  queue.add({music / "song0.wav", music / "song1.wav"});
  queue.cancel();
  queue.add({music / "song2.wav"});
  queue.wait();
  std::vector<std::string> added;
  for (const ImportOutcome& o : queue.takeFinished())
    if (o.kind == ImportOutcome::Kind::Added) added.push_back(o.source.filename().string());
  // Comparing the whole list also fails if song0 or song1 slips in.
  EXPECT_EQ(added, std::vector<std::string>{"song2.wav"});
}

}  // namespace
