// The sync rule: a store that never chose, or holds a text that names no rule, plays classic; the
// precise rule keeps the runner one unit (the arrival distance) behind the song's place, every
// frame, and catches up from a place that is off without a jump.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "run/base/sync_rule.h"
#include "run/run_scene_fixture.h"
#include "run/track/control_music.h"

namespace {

class SyncRuleTest : public test_support::RunSceneTest {
 protected:
  void beforeLoad(DataSong&) override {
    if (stored) world.settings().setString(kSyncRuleKey, *stored);
  }
  // Runs `s` seconds with the character off the track, so nothing is judged.
  void play(double s) {
    for (long i = 0; i < std::lround(s * 60); ++i) {
      controller().placeCharacter(10.0f);
      world.step(1.0 / 60);
    }
  }
  float behindTheSong() const {
    return 15.0f * static_cast<float>(run().beatTrack.songTime()) - 1.0f -
           controller().object().position().z;
  }
  std::optional<std::string> stored;
};

class StoredSyncRuleTest : public SyncRuleTest,
                           public ::testing::WithParamInterface<std::pair<const char*, bool>> {
  void beforeLoad(DataSong& data) override {
    if (*GetParam().first) stored = GetParam().first;
    SyncRuleTest::beforeLoad(data);
  }
};

TEST_P(StoredSyncRuleTest, ReadsTheRuleTheStoreHolds) {
  EXPECT_EQ(controller().state().preciseSync, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoredSyncRuleTest,
                         ::testing::Values(std::pair{"", false}, std::pair{"classic", false},
                                           std::pair{"precise", true},
                                           std::pair{"Precise", false}));

class PreciseSyncTest : public SyncRuleTest {
  void beforeLoad(DataSong& data) override {
    stored = "precise";
    SyncRuleTest::beforeLoad(data);
  }
};

TEST_F(PreciseSyncTest, KeepsTheRunnerOnTheSongsPlaceAndCatchesUpAFifthFasterAtMost) {
  tapToPlay();
  play(3.0);
  EXPECT_NEAR(behindTheSong(), 0.0f, 1e-3);
  // Two units behind, as after a stall: made up at no more than 3 units a second beyond 15.
  controller().object().translate({0.0f, 0.0f, -2.0f});
  const float z = controller().object().position().z;
  play(0.5);
  EXPECT_NEAR(controller().object().position().z - z, 0.5f * 18.0f, 0.05f);
  play(0.5);
  EXPECT_NEAR(behindTheSong(), 0.0f, 1e-3);
}

}  // namespace
