// A revival starts one group's approach at once over the gap before the beat in front, and the
// group in front again once that gap has passed; runners that arrive at beats meanwhile must not
// get the old gap for the new group.
#include <gtest/gtest.h>

#include "engine/particle_effect.h"
#include "run/controller/control_main.h"
#include "run/held_run_fixture.h"

namespace {

// Beats 0.6, 1.2 and 0.9 s apart in turn, so that neighbouring gaps differ.
class RevivalRestartTest : public run_test::HeldRunTest {
 protected:
  void beforeLoad(DataSong& data) override {
    const float gaps[] = {0.6f, 1.2f, 0.9f};
    std::string beats;
    float t = 0.0f;
    for (int i = 0; i < 40; ++i) {
      t += gaps[i % 3];
      beats += (i > 0 ? "#" : "") + std::to_string(t);
    }
    data.songs[0].s_TimeBeat = beats;
  }
};

TEST_F(RevivalRestartTest, TheDelayedRestartUsesTheGapOfTheBeatInFrontAfterItsWait) {
  ControlMain& m = main();
  ASSERT_NO_FATAL_FAILURE(arriveUntil(10));
  m.setForwardSpeed(15.0f);
  m.MainDie();
  // Revived a little before beat 10, the runner arrives there, and at beat 11, during the wait.
  m.checkpoint().setCommittedPlace({0.0f, 0.0f, builder().beatPositions()[10] - 3.0f});
  m.ReadyRevival();
  m.Revival();
  const int atRevival = m.state().beatCursor;
  const float wait = m.gapBefore(atRevival);
  ASSERT_FLOAT_EQ(wait, 1.2f);

  seconds(wait + 0.05);

  ASSERT_GT(m.state().beatCursor, atRevival);
  ASSERT_NE(m.gapBefore(m.state().beatCursor), wait);
  auto* ring = builder().timingRing;
  EXPECT_EQ(ring->parent(), group(0).ringHolder);
  EXPECT_FLOAT_EQ(ring->getComponent<engine::ParticleEffect>()->startLifetime,
                  m.gapBefore(m.state().beatCursor));
}

// At the revival itself, before the delayed restart, one group starts its approach over the gap
// before the beat in front: the group passed last, or, at beat cursor 1, the group in front.
struct RevivalCase {
  int deathAt;  // the beat cursor at the death
  float gap;    // the gap before that beat
  bool passedLastApproaches;
};
void PrintTo(const RevivalCase& c, std::ostream* out) {
  *out << "a death at beat " << c.deathAt;
}

class RevivalApproachTest : public RevivalRestartTest,
                            public testing::WithParamInterface<RevivalCase> {};

TEST_P(RevivalApproachTest, TheApproachingGroupGetsTheGapOfTheBeatInFrontAtOnce) {
  const RevivalCase& c = GetParam();
  ControlMain& m = main();
  ASSERT_NO_FATAL_FAILURE(arriveUntil(c.deathAt - 1));
  engine::SceneObject* passedLast = builder().groupsAhead().at(0);
  ASSERT_NO_FATAL_FAILURE(arriveUntil(c.deathAt));
  engine::SceneObject* inFront = builder().groupsAhead().at(0);
  m.MainDie();
  m.ReadyRevival();
  // The last arrival sent the ring to the group in front already: take it away to see where the
  // revival puts it.
  auto* ring = builder().timingRing;
  ring->setParent(nullptr, false);
  m.Revival();

  const ResetEnemy& approaching =
      *(c.passedLastApproaches ? passedLast : inFront)->getComponent<ResetEnemy>();
  EXPECT_EQ(ring->parent(), approaching.ringHolder);
  EXPECT_FLOAT_EQ(ring->getComponent<engine::ParticleEffect>()->startLifetime, c.gap);
}

INSTANTIATE_TEST_SUITE_P(Deaths, RevivalApproachTest,
                         testing::Values(RevivalCase{1, 1.2f, false}, RevivalCase{2, 0.9f, true},
                                         RevivalCase{10, 1.2f, true}));

}  // namespace
