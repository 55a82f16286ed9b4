// Item judging: a star is "Perfect!" within 1 unit sideways and "Good!" within 2, a soda can only
// within 1, and only while less than 1 unit along the track; each bound as the game states it.
#include <gtest/gtest.h>

#include <ostream>

#include "run/controller/control_main.h"
#include "run/held_run_fixture.h"

namespace {

const auto caseName = [](const auto& info) { return std::string(info.param.name); };

enum class Kind { Star, Soda };
enum class Hidden { Nothing, Item, Carrier };

struct ItemCase {
  const char* name;
  Kind kind;
  float dx, dz;
  const char* grade;  // "" when nothing is collected
  int points;
  int meter;    // stars added to the meter
  bool shield;  // the character carries a shield afterwards
  Hidden hidden = Hidden::Nothing;
  bool fever = false;
  friend std::ostream& operator<<(std::ostream& os, const ItemCase& c) { return os << c.name; }
};

const ItemCase kItemCases[] = {
    {"StarAtDxExactly1IsPerfect", Kind::Star, 1.0f, 0.5f, "Perfect!", 2, 1, false},
    {"StarAtDxExactly2IsGood", Kind::Star, 2.0f, 0.5f, "Good!", 1, 1, false},
    {"StarPastDx2IsMissed", Kind::Star, 2.25f, 0.0f, "", 0, 0, false},
    {"StarAtDzExactly1IsNotJudged", Kind::Star, 0.0f, 1.0f, "", 0, 0, false},
    {"SodaAtDxExactly1GivesAShieldAndNoStar", Kind::Soda, 1.0f, 0.75f, "Perfect!", 2, 0, true},
    {"SodaAtDxExactly2IsPassed", Kind::Soda, 2.0f, 0.0f, "", 0, 0, false},
    {"NoItemIsTakenInFever", Kind::Star, 0.0f, 0.0f, "", 0, 0, false, Hidden::Nothing, true},
    {"AHiddenStarIsNotTaken", Kind::Star, 0.0f, 0.0f, "", 0, 0, false, Hidden::Item},
    {"AStarOnAHiddenCarrierIsNotTaken", Kind::Star, 0.0f, 0.0f, "", 0, 0, false, Hidden::Carrier},
};

class ItemJudgingTest : public run_test::HeldRunTest,
                        public ::testing::WithParamInterface<ItemCase> {
 protected:
  // Shows the judged group's soda can instead of its star, as a reset on a soda beat does, and
  // makes the group the judged one again.
  void showSoda(ResetEnemy& g) {
    g.starItem->setActive(false);
    g.sodaItem->setActive(true);
    g.sodaItem->setAsFirstSibling();
    main().judging().RemoveObjectInCheckCollision();
    main().judging().AddObjectInCheckCollision();
  }
};

// The judged item's place, away from every beat so that no arrival happens in the same frame.
constexpr engine::vec3 kItemAt{0.0f, 0.8f, 20.0f};

TEST_P(ItemJudgingTest, OneFrameOnTheItem) {
  const ItemCase& c = GetParam();
  ControlMain& m = main();
  ResetEnemy& g = group(0);
  if (c.kind == Kind::Soda) showSoda(g);
  engine::SceneObject* item = m.judging().judgedItem();
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(m.judging().judgedItemIsStar(), c.kind == Kind::Star);
  if (c.hidden == Hidden::Item) item->setActive(false);
  if (c.hidden == Hidden::Carrier) g.itemCarrier->setActive(false);
  m.setFeverOn(c.fever);
  seconds(0.1);  // the music moves on, so that a checkpoint shows
  const int score = hud().score(), beat = hud().meterStars();
  const float checkpointTime = m.checkpoint().takenTime();

  m.judging().setJudgedItemPlace(kItemAt);
  putCharacter(kItemAt.x + c.dx, kItemAt.z - c.dz);
  world.step(1.0 / 60);
  world.step(1.0 / 60);  // a taken item is not taken twice

  auto items = reported("item");
  if (*c.grade == '\0') {
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(m.judging().judgedItem(), item);  // still judgeable until the next arrival
  } else {
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text("grade"), c.grade);
    EXPECT_EQ(items[0].text("kind"), c.kind == Kind::Star ? "star" : "soda");
    EXPECT_EQ(items[0].integer("score"), score + c.points);
    EXPECT_EQ(m.judging().judgedItem(), nullptr);
    EXPECT_FALSE(item->activeSelf());
  }
  EXPECT_EQ(hud().score(), score + c.points);
  EXPECT_EQ(hud().meterStars(), beat + c.meter);
  EXPECT_EQ(m.judging().shielded(), c.shield);
  EXPECT_EQ(m.decorations.shieldBubble->activeSelf(), c.shield);
  // Only a star takes a checkpoint.
  EXPECT_EQ(m.checkpoint().takenTime() != checkpointTime, c.meter > 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, ItemJudgingTest, ::testing::ValuesIn(kItemCases), caseName);

// A star that fills the meter starts fever, and fever start makes the next group the judged one
// before the collection is reported: the report and the popup still speak of the star taken.
class FeverStartJudgingTest : public run_test::HeldRunTest {};

TEST_F(FeverStartJudgingTest, TheStarThatStartsFeverIsReportedAsItself) {
  ControlMain& m = main();
  ResetEnemy& next = group(1);
  next.starItem->setActive(false);
  next.sodaItem->setActive(true);
  next.sodaItem->setAsFirstSibling();
  hud().setFeverThreshold(hud().meterStars() + 1);
  const int score = hud().score();

  m.judging().setJudgedItemPlace(kItemAt);
  putCharacter(kItemAt.x, kItemAt.z);
  // Where the star shows now; the camera follows the runner only after the frame's judging.
  const engine::vec3 star = builder().screenPoint(kItemAt);
  world.step(1.0 / 60);

  ASSERT_EQ(count("fever_start"), 1u);
  ASSERT_FALSE(
      m.judging().judgedItemIsStar());  // the judging moved on to the next group's soda can
  auto items = reported("item");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text("grade"), "Perfect!");
  EXPECT_EQ(items[0].text("kind"), "star");
  EXPECT_EQ(items[0].integer("score"), score + 2);
  const engine::vec3 popup = builder().pointPopup->position();
  EXPECT_NEAR(popup.x, star.x, 1e-3);
  EXPECT_NEAR(popup.y, star.y, 1e-3);
}

}  // namespace
