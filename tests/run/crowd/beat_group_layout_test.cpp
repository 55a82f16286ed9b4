// A beat group's layout: the item's lane relative to the previous item (a step either way, a
// drift back from the edges, the same lane for beats under half a second apart), where the lead
// dancer starts, which patterns the group may take, how each pattern moves, the fever line-up,
// and the reset that decides soda can and milestone. A case sets the spawn counter, the gap and
// the previous lane directly, and draws over many seeds where the layout is random.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <ostream>
#include <set>
#include <vector>

#include "engine/world.h"
#include "run/crowd/enemy.h"
#include "run/crowd/reset_enemy.h"
#include "run/run_scene_fixture.h"
#include "run/track/control_music.h"
#include "run/track/spawn_object.h"

namespace {

const auto caseName = [](const auto& info) { return std::string(info.param.name); };

constexpr int kSeeds = 60;

struct Span {
  float lo, hi;
  bool holds(float v) const { return v >= lo - 1e-5f && v <= hi + 1e-5f; }
};
using Spans = std::vector<Span>;

class BeatGroupTest : public test_support::RunSceneTest {
 protected:
  ResetEnemy& group() const {
    return *run().trackBuilder.groupsAhead()[0]->getComponent<ResetEnemy>();
  }
  // Resets the group and lays it out with the counter at `counter`, the gap before that beat and
  // the previous item's lane as given, the random generator seeded with `seed`.
  void layOut(int counter, float gap, float previous, int drift, std::uint64_t seed) {
    SpawnObject& builder = run().trackBuilder;
    builder.setSpawnCursor(counter);
    run().beatTrack.setGapBefore(counter, gap);
    group().ResetDefault();
    builder.setLastItemLane(previous);
    group().setEdgeDrift(drift);
    world.random().reseed(seed);
    group().RandomPosition();
  }
  // Every value lies in one of the spans, and every span is met.
  static void expectSpansMet(const std::vector<float>& values, const Spans& spans) {
    std::vector<bool> met(spans.size(), false);
    for (float v : values) {
      bool inside = false;
      for (std::size_t i = 0; i < spans.size(); ++i)
        if (spans[i].holds(v)) inside = met[i] = true;
      EXPECT_TRUE(inside) << v << " lies in no span";
    }
    for (std::size_t i = 0; i < spans.size(); ++i)
      EXPECT_TRUE(met[i]) << "no draw in [" << spans[i].lo << ", " << spans[i].hi << "]";
  }
  // `who` looks along the line to the item carrier.
  void expectFacesTheItem(const engine::SceneObject& who) const {
    engine::vec3 to = glm::normalize(group().itemCarrier->position() - who.position());
    EXPECT_NEAR(glm::dot(who.forward(), to), 1.0f, 1e-4) << who.name();
  }
  // Reseeds until the layout takes pattern `loai`; false if no seed among kSeeds gives it.
  bool layOutWithPattern(int loai, float previous) {
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
      layOut(11, 1.0f, previous, 0, seed);
      if (group().pattern() == loai) return true;
    }
    return false;
  }
};

struct LaneCase {
  const char* name;
  float previous, gap;
  int driftBefore;
  Spans lanes;
  int driftAfter;
  bool moves;  // the item left its lane; the track remembers the new one
  friend std::ostream& operator<<(std::ostream& os, const LaneCase& c) { return os << c.name; }
};

const LaneCase kLaneCases[] = {
    {"AShortGapKeepsTheLaneAndTheDrift", 0.5f, 0.4f, 1, {{0.5f, 0.5f}}, 1, false},
    {"AHalfSecondGapStepsALaneEitherWay", 0.0f, 0.5f, 0, {{-1, -1}, {1, 1}}, 0, true},
    {"AtTheRightEdgeTheItemDriftsLeft", 3.0f, 1.0f, 0, {{2, 2}}, 1, true},
    {"AtTheLeftEdgeTheItemDriftsRight", -3.0f, 1.0f, 0, {{-2, -2}}, 2, true},
    {"ALeftDriftGoesOnOnceAndClears", 0.5f, 1.0f, 1, {{-0.5f, 0.0f}}, 0, true},
    {"ARightDriftGoesOnOnceAndClears", -0.5f, 1.0f, 2, {{0.0f, 0.5f}}, 0, true},
    {"AStepPastTheEdgeIsDrawnAgain", 2.5f, 1.0f, 0, {{1.5f, 1.5f}}, 0, true},
};

class ItemLaneTest : public BeatGroupTest, public ::testing::WithParamInterface<LaneCase> {};

TEST_P(ItemLaneTest, OverManySeeds) {
  const LaneCase& c = GetParam();
  std::vector<float> lanes;
  for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
    layOut(4, c.gap, c.previous, c.driftBefore, seed);
    const float x = group().itemLane();
    lanes.push_back(x);
    EXPECT_EQ(group().itemCarrier->localPosition(), engine::vec3(x, 0.0f, 0.0f));
    EXPECT_EQ(run().trackBuilder.lastItemLane(), c.moves ? x : c.previous);
    EXPECT_EQ(group().edgeDrift(), c.driftAfter);
    EXPECT_EQ(group().itemMoved(), c.moves);
  }
  expectSpansMet(lanes, c.lanes);
}

INSTANTIATE_TEST_SUITE_P(Lanes, ItemLaneTest, ::testing::ValuesIn(kLaneCases), caseName);

struct LeadCase {
  const char* name;
  float item;
  Spans starts;
  friend std::ostream& operator<<(std::ostream& os, const LeadCase& c) { return os << c.name; }
};

const LeadCase kLeadCases[] = {
    {"ItemLeftOfTheBandLeadStartsRight", -2.0f, {{1.0f, 3.5f}}},
    {"ItemOnTheLeftBoundLeadStartsRight", -1.5f, {{1.5f, 3.5f}}},
    {"ItemRightOfTheBandLeadStartsLeft", 2.0f, {{-3.5f, -1.0f}}},
    {"ItemOnTheRightBoundLeadStartsLeft", 1.5f, {{-3.5f, -1.5f}}},
    {"ItemInTheCentreLeadStartsOnEitherSide", 0.0f, {{3.0f, 3.5f}, {-3.5f, -3.0f}}},
    // Inside the band the draw's bounds may come reversed; the start lies between them.
    {"ItemRightOfCentreBoundsReversedOnTheRight", 1.0f, {{3.5f, 4.0f}, {-3.5f, -2.0f}}},
    {"ItemLeftOfCentreBoundsReversedOnTheLeft", -1.0f, {{2.0f, 3.5f}, {-4.0f, -3.5f}}},
};

class LeadDancerTest : public BeatGroupTest, public ::testing::WithParamInterface<LeadCase> {};

TEST_P(LeadDancerTest, StartsOnTheFarSideOfTheItem) {
  const LeadCase& c = GetParam();
  engine::SceneObject& lead = *group().dancers[0];
  std::vector<float> starts;
  for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
    layOut(4, 0.4f, c.item, 0, seed);  // a short gap keeps the item in the given lane
    ASSERT_EQ(group().itemLane(), c.item);
    const engine::vec3 p = lead.localPosition();
    starts.push_back(p.x);
    EXPECT_EQ(p.y, ResetEnemy::kDancerHeight);
    EXPECT_EQ(p.z, 0.0f);
    expectFacesTheItem(lead);
  }
  expectSpansMet(starts, c.starts);
}

INSTANTIATE_TEST_SUITE_P(Starts, LeadDancerTest, ::testing::ValuesIn(kLeadCases), caseName);

struct PatternCase {
  const char* name;
  int counter;
  float gap, previous;
  std::set<int> patterns;  // every one of them drawn, and no other
  friend std::ostream& operator<<(std::ostream& os, const PatternCase& c) { return os << c.name; }
};

const PatternCase kPatternCases[] = {
    {"TheTenthBeatNeverHasAPattern", 10, 1.0f, 3.0f, {0}},
    {"AnItemThatKeptItsLaneHasNoPattern", 11, 0.4f, 2.0f, {0}},
    {"InTheCentreBandOnlyThePairMayCome", 11, 1.0f, 0.0f, {0, 7}},
    {"OutsideTheCentreBandAnyPatternMayCome", 11, 1.0f, 3.0f, {0, 1, 2, 3, 4}},
};

class PatternTest : public BeatGroupTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(PatternTest, OverManySeeds) {
  const PatternCase& c = GetParam();
  std::set<int> drawn;
  for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
    layOut(c.counter, c.gap, c.previous, 0, seed);
    const int loai = group().pattern();
    drawn.insert(loai);
    // The sweeping item hides the lead dancer; the pair shows the second one.
    EXPECT_EQ(group().dancers[0]->activeSelf(), loai != 2) << "pattern " << loai;
    EXPECT_EQ(group().dancers[1]->activeSelf(), loai == 7) << "pattern " << loai;
  }
  EXPECT_EQ(drawn, c.patterns);
}

INSTANTIATE_TEST_SUITE_P(Patterns, PatternTest, ::testing::ValuesIn(kPatternCases), caseName);

TEST_F(BeatGroupTest, ThePairMirrorsTheLeadAboutTheItemAndCrossesIt) {
  ASSERT_TRUE(layOutWithPattern(7, 0.0f));
  ResetEnemy& g = group();
  engine::SceneObject &lead = *g.dancers[0], &second = *g.dancers[1];
  const float x = g.itemLane(), s = lead.localPosition().x;
  EXPECT_FLOAT_EQ(second.localPosition().x, 2.0f * x - s);
  EXPECT_EQ(second.localPosition().y, ResetEnemy::kDancerHeight);
  expectFacesTheItem(second);
  EXPECT_EQ(g.leftEnd->localPosition(), engine::vec3(-0.4f, 0.142f, 0.019f));
  EXPECT_EQ(g.rightEnd->localPosition(), engine::vec3(0.4f, 0.142f, 0.019f));

  // On the approach each walks to the end point on the far side of the item.
  const bool leadOnTheRight = lead.position().x > g.itemCarrier->position().x;
  g.MoveToPlayer(0.6f);
  seconds(0.9);
  engine::SceneObject* leadEnd = leadOnTheRight ? g.rightEnd : g.leftEnd;
  engine::SceneObject* secondEnd = leadOnTheRight ? g.leftEnd : g.rightEnd;
  EXPECT_LT(glm::distance(lead.position(), leadEnd->position()), 1e-3f);
  EXPECT_LT(glm::distance(second.position(), secondEnd->position()), 1e-3f);
}

TEST_F(BeatGroupTest, TheSlidingItemStartsThreeUnitsInAndSlidesBackOverTheApproach) {
  ASSERT_TRUE(layOutWithPattern(1, -3.0f));  // the item drifts to -2
  ResetEnemy& g = group();
  ASSERT_EQ(g.itemLane(), -2.0f);
  EXPECT_EQ(g.itemCarrier->localPosition().x, 1.0f);
  const engine::vec3 groupAt = g.object().position();
  const engine::vec3 l = g.leftEnd->position(), r = g.rightEnd->position();
  EXPECT_EQ(g.slideEnd(false), engine::vec3(l.x, l.y, groupAt.z));
  EXPECT_EQ(g.slideEnd(true), engine::vec3(r.x, r.y, groupAt.z));

  g.MoveToPlayer(0.6f);
  seconds(0.3);
  EXPECT_NEAR(g.itemCarrier->localPosition().x, -0.5f, 0.1f);  // 5 units a second: a frame is 0.08
  seconds(0.35);
  EXPECT_NEAR(g.itemCarrier->localPosition().x, -2.0f, 1e-4f);
  seconds(0.25);  // the lead dancer, right of the item, walks to the captured right end
  EXPECT_LT(glm::distance(g.dancers[0]->position(), g.slideEnd(true)), 1e-3f);
}

TEST_F(BeatGroupTest, TheSweepingItemSweepsUntilAResetAndItsFeverLineUpKeepsTheLeadHidden) {
  ASSERT_TRUE(layOutWithPattern(2, 3.0f));  // the item drifts to 2
  ResetEnemy& g = group();
  EXPECT_FALSE(g.dancers[0]->activeSelf());
  seconds(0.75);
  EXPECT_NEAR(g.itemCarrier->localPosition().x, 2.5f, 0.07f);
  seconds(0.75);
  EXPECT_NEAR(g.itemCarrier->localPosition().x, 3.0f, 0.07f);
  seconds(0.75);
  EXPECT_NEAR(g.itemCarrier->localPosition().x, 0.0f,
              0.15f);  // on its way back at 4 units a second

  g.ChangeGodEnemy();
  seconds(0.15);
  const float a = g.dancers[0]->localPosition().x;
  EXPECT_FALSE(g.dancers[0]->activeSelf());
  EXPECT_TRUE(g.dancers[1]->activeSelf() && g.dancers[2]->activeSelf());
  EXPECT_FLOAT_EQ(g.lineUpMark(), a + 2.0f);
  EXPECT_FALSE(g.itemCarrier->activeSelf());

  g.ResetDefault();
  const float stopped = g.itemCarrier->localPosition().x;
  seconds(0.5);
  EXPECT_EQ(g.itemCarrier->localPosition().x, stopped);
}

struct LineUpCase {
  const char* name;
  float lead, second, third;
  friend std::ostream& operator<<(std::ostream& os, const LineUpCase& c) { return os << c.name; }
};

const LineUpCase kLineUpCases[] = {
    {"LeadAt1", 1.0f, 3.0f, -1.0f},        {"LeadAt2AndAHalf", 2.5f, 0.5f, -1.5f},
    {"LeadAtMinus3", -3.0f, -1.0f, 1.0f},  {"LeadExactlyAt2", 2.0f, 0.0f, -2.0f},
    {"LeadExactlyAt0", 0.0f, 2.0f, -2.0f},
};

class FeverLineUpTest : public BeatGroupTest, public ::testing::WithParamInterface<LineUpCase> {};

TEST_P(FeverLineUpTest, DancersStandTwoUnitsApart) {
  const LineUpCase& c = GetParam();
  ResetEnemy& g = group();
  g.dancers[0]->setLocalPosition({c.lead, ResetEnemy::kDancerHeight, 0.0f});
  g.dancers[1]->setLocalPosition({9.0f, 0.0f, 5.0f});
  g.SortEnemy();
  EXPECT_EQ(g.dancers[1]->localPosition(), engine::vec3(c.second, ResetEnemy::kDancerHeight, 0.0f));
  EXPECT_EQ(g.dancers[2]->localPosition(), engine::vec3(c.third, ResetEnemy::kDancerHeight, 0.0f));
  EXPECT_EQ(g.lineUpMark(), c.lead + 2.0f);
}

INSTANTIATE_TEST_SUITE_P(LineUps, FeverLineUpTest, ::testing::ValuesIn(kLineUpCases), caseName);

enum class Beat { Soda, NextMilestone, PassedMilestone };

struct ResetCase {
  const char* name;
  Beat beat;
  bool soda, milestone;
  friend std::ostream& operator<<(std::ostream& os, const ResetCase& c) { return os << c.name; }
};

const ResetCase kResetCases[] = {
    {"ASodaBeatShowsTheCanAndItsMarker", Beat::Soda, true, false},
    {"TheNextMilestoneShowsItsMarker", Beat::NextMilestone, false, true},
    {"AMilestoneAlreadyPassedIsNotShown", Beat::PassedMilestone, false, false},
};

class GroupResetTest : public BeatGroupTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(GroupResetTest, ResetDefault) {
  const ResetCase& c = GetParam();
  SpawnObject& builder = run().trackBuilder;
  ResetEnemy& g = group();
  builder.setSpawnCursor(c.beat == Beat::Soda ? run().beatTrack.sodaBeats()[1]
                                              : builder.milestoneBeats()[0]);
  builder.setMilestonesShown(c.beat == Beat::PassedMilestone ? 1 : 0);
  for (engine::SceneObject* d : g.dancers) {
    d->setActive(true);
    d->setLocalPosition({9.0f, 0.0f, -4.0f});
    d->getComponent<Enemy>()->Fall();
    d->getComponent<Enemy>()->joinFeverLine();
  }
  g.ChangeGodEnemy();
  g.setPattern(ResetEnemy::kPair);
  g.itemCarrier->setActive(false);
  const float hard = builder.dancerSpread();

  g.ResetDefault();

  for (std::size_t i = 0; i < g.dancers.size(); ++i) {
    EXPECT_EQ(g.dancers[i]->activeSelf(), i == 0);
    EXPECT_EQ(g.dancers[i]->localPosition(), g.homePositions()[i]);
    EXPECT_FALSE(g.dancers[i]->getComponent<Enemy>()->fallen());
    EXPECT_FALSE(g.dancers[i]->getComponent<Enemy>()->inFeverLine());
  }
  EXPECT_EQ(g.pattern(), 0);
  EXPECT_FALSE(g.inFeverLayout());
  EXPECT_TRUE(g.itemCarrier->activeSelf());
  EXPECT_EQ(g.itemCarrier->child(0), c.soda ? g.sodaItem : g.starItem);
  EXPECT_EQ(g.sodaItem->activeSelf(), c.soda);
  EXPECT_EQ(g.starItem->activeSelf(), !c.soda);
  EXPECT_EQ(g.sodaMarker->activeSelf(), c.soda);
  engine::SceneObject& marker = *g.milestoneMarker;
  EXPECT_EQ(marker.activeSelf(), c.milestone);
  if (c.milestone) {
    EXPECT_EQ(marker.getComponent<engine::SpriteRenderer>()->sprite, builder.milestoneSprites[0]);
  }
  EXPECT_EQ(builder.milestonesShown(), c.beat == Beat::Soda ? 0 : 1);
  // Each reset narrows the dancers' walk by a hundredth, down to 0.25.
  EXPECT_EQ(g.rightEnd->localPosition().x, hard);
  EXPECT_EQ(builder.dancerSpread(), hard - 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Resets, GroupResetTest, ::testing::ValuesIn(kResetCases), caseName);

}  // namespace
