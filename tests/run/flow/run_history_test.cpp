// The result panel's part in the run history: each finished run, won or over, is one row with
// what the run came to; the panel says how the score stands against the best before it; the
// chart shows a mark for each beat reached and the counts.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/run_history.h"
#include "engine/ui_text.h"
#include "run/flow/run_chart.h"
#include "run/flow/run_record.h"
#include "run/run_scene_fixture.h"

namespace {

class RunHistoryTest : public test_support::RunSceneTest {
 protected:
  engine::RunHistory& history() { return *world.settings().history(); }
  // Plays as a careful player for `s` seconds.
  void play(double s) {
    for (long i = 0; i < std::lround(s * 60); ++i) {
      test_support::followItem(controller());
      world.step(1.0 / 60);
    }
  }
  // Runs `s` seconds off the track, where nothing is judged and no dancer trips the character.
  void standAside(double s) {
    for (long i = 0; i < std::lround(s * 60); ++i) {
      controller().placeCharacter(10.0f);
      world.step(1.0 / 60);
    }
  }
  void fallAndDecline() {
    controller().MainDie();
    seconds(6.1);  // the offer 3 s after the fall, its way out 3 s later
    ASSERT_TRUE(tap("btnNothankClick"));
  }
  const std::string& againstBest() { return run().resultFlow.againstBest->text; }
};

TEST_F(RunHistoryTest, ARunThatIsOverIsOneRowWithWhatItCameTo) {
  tapToPlay();
  play(6.0);
  fallAndDecline();
  const auto runs = history().runs(std::nullopt);
  ASSERT_EQ(runs.size(), 1u);
  const engine::RunRecord& row = runs[0];
  EXPECT_EQ(row.song, 0);
  EXPECT_FALSE(row.won);
  EXPECT_EQ(row.score, run().hud.score());
  EXPECT_FLOAT_EQ(static_cast<float>(row.completed), controller().state().completion);
  const JudgedCounts judged = countJudged(controller().state());
  EXPECT_GT(judged.perfect + judged.good, 5);
  EXPECT_EQ(row.perfect, judged.perfect);
  EXPECT_EQ(row.good, judged.good);
  EXPECT_EQ(row.missed, judged.missed);
  EXPECT_EQ(row.sync, "classic");
  EXPECT_EQ(row.continues, 0);
  EXPECT_EQ(againstBest(), "new best") << "the song's first score";
  // Every beat before the one the run fell at is marked (that one too if its item was caught);
  // the chart draws each.
  const auto& marks = controller().state().beatMarks;
  const int reached = controller().state().beatCursor;
  const auto marked =
      std::count_if(marks.begin(), marks.end(), [](BeatMark m) { return m != BeatMark::Open; });
  EXPECT_GE(marked, reached - 1);
  for (int i = 0; i + 1 < reached; ++i)
    EXPECT_NE(marks[static_cast<std::size_t>(i)], BeatMark::Open);
  EXPECT_EQ(run().resultFlow.chart->beatMarksDrawn(), marked);
  EXPECT_EQ(run().resultFlow.chart->counts->text,
            "Perfect " + std::to_string(judged.perfect) + "    Good " +
                std::to_string(judged.good) + "    Missed " + std::to_string(judged.missed));
  EXPECT_FALSE(run().resultFlow.chart->shown());
  ASSERT_TRUE(tap("btnChartClick"));
  EXPECT_TRUE(run().resultFlow.chart->shown());
}

TEST_F(RunHistoryTest, AWonRunIsOneRowAndTheNextRunIsSetAgainstIt) {
  tapToPlay();
  play(3.0);
  controller().Win();
  standAside(4.8);
  ASSERT_EQ(history().runs(0).size(), 1u);
  const engine::RunRecord won = history().runs(0)[0];
  EXPECT_TRUE(won.won);
  EXPECT_EQ(won.stars, 3);

  ASSERT_TRUE(tap("btnRePlayClick"));
  world.step(1.0 / 60);
  tapToPlay();
  fallAndDecline();
  ASSERT_EQ(history().runs(0).size(), 2u);
  EXPECT_EQ(againstBest(), std::to_string(won.score) + " below your best");
}

TEST(AgainstBest, SaysHowAScoreStandsAgainstTheBestBeforeIt) {
  struct Case {
    int score;
    std::optional<int> best;
    const char* said;
  };
  for (const Case c :
       {Case{10, std::nullopt, "new best"}, Case{52, 40, "new best: +12 over your best"},
        Case{40, 40, "equals your best"}, Case{28, 40, "12 below your best"}})
    EXPECT_EQ(againstBest(c.score, c.best), c.said);
}

}  // namespace
