// Dancer judging: a dancer within 1 unit along the track and less than 2 across trips the
// character, unless a shield takes the hit; in fever the dancers are knocked over within 1.5 by
// 2.5 instead. Which dancers count depends on the group's pattern, and hidden ones never count.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>

#include "run/controller/control_main.h"
#include "run/crowd/enemy.h"
#include "run/held_run_fixture.h"

namespace {

const auto caseName = [](const auto& info) { return std::string(info.param.name); };

// Where one dancer of the judged group stands, relative to the character.
struct Place {
  bool near = false;  // false: far off the track
  float dx = 0.0f, dz = 0.0f;
  bool shown = true;
  bool fever = false;  // the dancer's fever flag
};
Place at(float dx, float dz) {
  return {true, dx, dz};
}
Place hidden(Place p) {
  p.shown = false;
  return p;
}
Place feverish(Place p) {
  p.fever = true;
  return p;
}
const Place kFar{};

struct DancerCase {
  const char* name;
  int loaiStar;
  std::array<Place, 3> dancers;
  int fallen;  // the dancer that tripped the character, or -1 for no death
  int knockedOver = 0;
  bool shield = false;         // the character carries a shield
  bool lastGroupGone = false;  // the queue of groups is empty
  friend std::ostream& operator<<(std::ostream& os, const DancerCase& c) { return os << c.name; }
};

const DancerCase kDancerCases[] = {
    {"LeadDancerInsideTheWindowKills", 0, {at(1.75f, 0.75f), kFar, kFar}, 0},
    {"LeadDancerAtDxExactly2Passes", 0, {at(2.0f, 0.0f), kFar, kFar}, -1},
    {"LeadDancerAtDzExactly1Passes", 0, {at(0.0f, -1.0f), kFar, kFar}, -1},
    {"ASweepingItemGroupNeverKills", 2, {at(0.0f, 0.0f), kFar, kFar}, -1},
    {"APairWithBothInsideKillsOnce", 7, {at(0.5f, 0.0f), at(-0.5f, 0.0f), kFar}, 0},
    {"ThePairsSecondDancerKills", 7, {kFar, at(-1.0f, 0.5f), kFar}, 1},
    {"APlainGroupsSecondDancerIsNotJudged", 0, {kFar, at(0.0f, 0.0f), kFar}, -1},
    {"AHiddenLeadDancerNeverKills", 0, {hidden(at(0.0f, 0.0f)), kFar, kFar}, -1},
    // After a revival the reset hides the second dancer while the pattern stays a pair.
    {"APairsHiddenSecondDancerNeverKills", 7, {kFar, hidden(at(0.0f, 0.0f)), kFar}, -1},
    {"FeverDancersFallInTheWideWindow",
     0,
     {feverish(at(2.25f, 1.25f)), feverish(at(-2.25f, -1.25f)), feverish(kFar)},
     -1,
     2},
    {"FeverDancersAtTheWideBoundsStand",
     0,
     {feverish(at(0.0f, 1.5f)), feverish(at(2.5f, 0.0f)), feverish(kFar)},
     -1,
     0},
    // The lead dancer of a sweeping item stays hidden in the fever layout.
    {"AHiddenFeverDancerStands",
     0,
     {feverish(hidden(at(0.0f, 0.0f))), feverish(at(1.0f, 0.0f)), feverish(kFar)},
     -1,
     1},
    {"AfterTheLastGroupOnlyFeverDancersInTheNarrowWindowFall",
     0,
     {feverish(at(0.0f, 0.75f)), feverish(at(0.0f, 1.25f)), at(0.0f, 0.0f)},
     -1,
     1,
     false,
     true},
};

class DancerJudgingTest : public run_test::HeldRunTest,
                          public ::testing::WithParamInterface<DancerCase> {
 protected:
  static constexpr float kCharacterZ = 20.0f;  // away from every beat: no arrival

  // Stands the judged group's dancers as the case says, the character at (0, kCharacterZ).
  std::vector<engine::SceneObject*> standDancers(const std::array<Place, 3>& places) {
    std::vector<engine::SceneObject*> dancers = main().judging().judgedDancers();
    putCharacter(0.0f, kCharacterZ);
    for (std::size_t i = 0; i < dancers.size(); ++i) {
      const Place& p = places[i];
      engine::SceneObject& d = *dancers[i];
      d.setActive(p.shown);
      auto* dancer = d.getComponent<Enemy>();
      if (p.fever)
        dancer->joinFeverLine();
      else
        dancer->rejoinCrowd();
      d.setPosition(p.near ? engine::vec3(p.dx, 0.7f, kCharacterZ + p.dz)
                           : engine::vec3(kAside, 0.7f, kCharacterZ));
    }
    return dancers;
  }
};

TEST_P(DancerJudgingTest, OneJudgingStep) {
  const DancerCase& c = GetParam();
  ControlMain& m = main();
  auto dancers = standDancers(c.dancers);
  ASSERT_EQ(dancers.size(), 3u);
  m.judging().setJudgedPattern(c.loaiStar);
  m.judging().setShielded(c.shield);
  if (c.lastGroupGone) builder().clearGroupsAhead();

  m.CheckPosition();

  EXPECT_EQ(count("death"), c.fallen >= 0 ? 1u : 0u);
  EXPECT_EQ(m.state().dead, c.fallen >= 0);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(dancers[static_cast<std::size_t>(i)]->getComponent<Enemy>()->fallen(), i == c.fallen)
        << "dancer " << i;
  EXPECT_EQ(count("combo"), static_cast<std::size_t>(c.knockedOver));
  EXPECT_EQ(m.judging().judgedDancers().size(),
            dancers.size() - static_cast<std::size_t>(c.knockedOver));
}

INSTANTIATE_TEST_SUITE_P(Windows, DancerJudgingTest, ::testing::ValuesIn(kDancerCases), caseName);

// A shield takes exactly one hit: the dancer is knocked away and the judging of its group ends;
// the next group's dancer kills.
TEST_F(DancerJudgingTest, AShieldTakesOneHitOnly) {
  ControlMain& m = main();
  m.judging().setShielded(true);
  m.decorations.shieldBubble->setActive(true);
  auto dancers = standDancers({at(0.0f, 0.0f), at(0.5f, 0.0f), kFar});
  m.judging().setJudgedPattern(ResetEnemy::kPair);
  m.CheckPosition();
  EXPECT_FALSE(m.state().dead);
  EXPECT_FALSE(m.judging().shielded());
  EXPECT_FALSE(m.decorations.shieldBubble->activeSelf());
  EXPECT_EQ(count("shield_used"), 1u);
  EXPECT_TRUE(m.judging().judgedDancers().empty());
  EXPECT_EQ(dancers[0]->getComponent<Enemy>()->animation()->currentClipName(), "Fall2");
  EXPECT_EQ(count("combo"), 0u);  // knocked away without text or score

  ASSERT_NO_FATAL_FAILURE(arriveUntil(2));  // the group of beat 1 is judged now
  standDancers({at(0.0f, 0.0f), kFar, kFar});
  m.CheckPosition();
  EXPECT_TRUE(m.state().dead);
  EXPECT_EQ(count("death"), 1u);
}

// The "Combo x" popup of a fever dancer stands at the character, which steers sideways.
TEST_F(DancerJudgingTest, TheComboPopupStandsAtTheCharacter) {
  ControlMain& m = main();
  auto dancers = standDancers({feverish(at(0.0f, 0.0f)), kFar, kFar});
  putCharacter(2.0f, kCharacterZ);
  dancers[0]->setPosition({2.0f, 0.7f, kCharacterZ});
  m.CheckPosition();
  ASSERT_EQ(count("combo"), 1u);
  const engine::vec3 popup = builder().pointPopup->position();
  const engine::vec3 character = builder().screenPoint(m.character->position());
  const engine::vec3 runner = builder().screenPoint(m.object().position());
  EXPECT_NEAR(popup.x, character.x, 1e-3);
  EXPECT_NEAR(popup.y, character.y, 1e-3);
  EXPECT_GT(std::abs(popup.x - runner.x), 1.0f);
}

}  // namespace
