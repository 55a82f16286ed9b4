// The first run explains itself: with the card offered, the tutorial run shows how to play
// before the tap (a script or a bot closes it first), once; without the offer nothing changes.
#include <gtest/gtest.h>

#include "support/sim_run.h"
#include "support/temp_folder.h"

namespace {

using test_support::runSim;
using test_support::SimRun;

class HowToPlayTest : public ::testing::Test {
 protected:
  SimRun sim(std::vector<std::string> args) {
    args.insert(args.end(), {"--data-dir", data.string(), "--autoplay", "perfect"});
    return runSim(args, folder.path() / ("events" + std::to_string(++runs) + ".jsonl"));
  }
  static bool cardClosed(const SimRun& run) {
    return run.has("click", {{"handler", "btnHowToPlayClick"}});
  }

  test_support::TempFolder folder;
  std::filesystem::path data = folder.path() / "data";
  int runs = 0;
};

TEST_F(HowToPlayTest, TheTutorialRunShowsItOnceBeforeTheTap) {
  const SimRun first = sim({"--scene", "0", "--how-to-play"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_TRUE(cardClosed(first));
  EXPECT_EQ(first.summary["result"], "win") << "the run plays on once it is closed";

  const SimRun again = sim({"--scene", "2", "--song", "0", "--how-to-play"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_FALSE(cardClosed(again)) << "closed once, never shown again";
}

TEST_F(HowToPlayTest, WithoutTheOfferTheFirstRunIsAsBefore) {
  const SimRun plain = sim({"--scene", "0"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_FALSE(cardClosed(plain));
  EXPECT_EQ(plain.summary["result"], "win");
}

TEST_F(HowToPlayTest, ALaterRunHasNoCardEvenWhenOffered) {
  ASSERT_EQ(sim({"--scene", "0"}).status, 0);  // the tutorial, played without the card
  const SimRun later = sim({"--scene", "2", "--song", "0", "--how-to-play"});
  ASSERT_EQ(later.status, 0) << later.err;
  EXPECT_FALSE(cardClosed(later)) << "only the tutorial run explains itself";
}

}  // namespace
