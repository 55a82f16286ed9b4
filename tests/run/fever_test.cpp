// Fever: its start skips the next beat (and, unless the song is nearly over, drops one beat
// further ahead so the fever still ends on a beat), switches the next five groups to the fever
// layout, and lasts five arrivals; the first fever of a player's life also shows the hint.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/particle_effect.h"
#include "engine/ui_animator.h"
#include "run/controller/control_main.h"
#include "run/crowd/enemy.h"
#include "run/held_run_fixture.h"

namespace {

const auto caseName = [](const auto& info) { return std::string(info.param.name); };

struct FeverStartCase {
  const char* name;
  friend std::ostream& operator<<(std::ostream& os, const FeverStartCase& c) {
    return os << c.name;
  }
  int beatsLeft;  // fever starts at idbit = totalBeat - beatsLeft
  bool skips;     // the next beat's group vanishes and the runner's next arrival is after it
  bool drops;     // beat idbit + 6 leaves the part of the track not yet laid
};

const FeverStartCase kFeverStartCases[] = {
    {"EightBeatsFromTheEndSkipsAndDrops", 8, true, true},
    {"SevenBeatsFromTheEndSkipsOnly", 7, true, false},
    {"SixBeatsFromTheEndSkipsOnly", 6, true, false},
    {"FiveBeatsFromTheEndSkipsNothing", 5, false, false},
};

class FeverTest : public run_test::HeldRunTest {
 protected:
  std::size_t hintMarkers() const {
    std::size_t n = 0;
    for (engine::SceneObject* root : world.roots())
      n += root->name() == "HintMarker" && root->activeSelf();
    return n;
  }
  // The fever's decorations: its aura, its look round the feet and its burst.
  std::vector<engine::SceneObject*> feverDecorations() const {
    const CharacterDecorations& d = main().decorations;
    return {d.feverAura, d.feverLook, d.feverEffect};
  }
  bool normalLookShown() const { return main().decorations.normalLook->activeSelf(); }
};

class FeverStartTest : public FeverTest, public ::testing::WithParamInterface<FeverStartCase> {};

TEST_P(FeverStartTest, GodMode) {
  const FeverStartCase& c = GetParam();
  ControlMain& m = main();
  SpawnObject& b = builder();
  const int totalBeat = m.state().beatCount;
  const int from = totalBeat - c.beatsLeft;
  ASSERT_NO_FATAL_FAILURE(arriveUntil(from));
  const std::vector<engine::SceneObject*> queued = b.groupsAhead();
  const std::vector<float> posEnemy = b.beatPositions();
  const std::vector<float> beats = music().beatTimes();
  const std::vector<float> gaps = music().beatGaps();
  const std::vector<engine::SceneObject*> judged = m.judging().judgedDancers();
  ASSERT_EQ(queued.size(), 5u);
  for (int i = 0; i < 6; ++i) hud().addFeverCombo();  // the next knock-over would count 7

  m.GodMode();

  EXPECT_TRUE(m.state().feverOn);
  EXPECT_EQ(hud().feverCombo(), 1);
  EXPECT_EQ(m.fever().arrivals(), 0);
  EXPECT_EQ(m.starburst->simulationSpeed, 10.0f);
  EXPECT_EQ(m.looks().animation()->currentClipName(), "FastRun");
  for (engine::SceneObject* d : feverDecorations()) EXPECT_TRUE(d->activeSelf()) << d->name();
  EXPECT_FALSE(normalLookShown());
  EXPECT_EQ(hintMarkers(), 0u);  // the hint has been seen

  if (c.skips) {
    EXPECT_FALSE(queued[0]->activeSelf());
    EXPECT_EQ(m.state().beatCursor, from + 1);
    ASSERT_EQ(b.groupsAhead().front(), queued[1]);
    EXPECT_EQ(m.judging().judgedDancers(), group(0).dancers);
    EXPECT_EQ(m.judging().judgedItem(), queued[1]->getComponent<ResetEnemy>()->activeItem());
    // The new front group approaches over the time from the beat arrived at last to its own.
    const auto i = static_cast<std::size_t>(m.state().beatCursor);
    EXPECT_EQ(b.timingRing->parent(), group(0).ringHolder);
    EXPECT_FLOAT_EQ(b.timingRing->getComponent<engine::ParticleEffect>()->startLifetime,
                    music().beatGaps()[i] + music().beatGaps()[i - 1]);
  } else {
    EXPECT_EQ(m.state().beatCursor, from);
    EXPECT_EQ(b.groupsAhead(), queued);
    EXPECT_EQ(m.judging().judgedDancers(), judged);
  }
  EXPECT_EQ(b.groupsAhead().size(), 5u);
  for (std::size_t i = 0; i < b.groupsAhead().size(); ++i) {
    EXPECT_TRUE(group(i).inFeverLayout()) << "group " << i;
    for (engine::SceneObject* d : group(i).dancers)
      EXPECT_TRUE(d->getComponent<Enemy>()->inFeverLine());
  }

  if (c.drops) {
    const auto i6 = static_cast<std::size_t>(from + 6);
    EXPECT_EQ(m.state().beatCount, totalBeat - 1);
    EXPECT_EQ(b.beatCount(), totalBeat - 1);
    ASSERT_EQ(b.beatPositions().size(), posEnemy.size() - 1);
    EXPECT_EQ(b.beatPositions()[i6], posEnemy[i6 + 1]);
    EXPECT_EQ(music().beatTimes()[i6], beats[i6 + 1]);
    EXPECT_EQ(music().beatGaps()[i6], gaps[i6] + gaps[i6 + 1]);
    EXPECT_EQ(music().beatGaps().size(), music().beatTimes().size());
  } else {
    EXPECT_EQ(m.state().beatCount, totalBeat);
    EXPECT_EQ(b.beatPositions(), posEnemy);
    EXPECT_EQ(music().beatGaps(), gaps);
  }
  EXPECT_EQ(music().beatCount(), totalBeat);  // the beat track keeps its own count
}

INSTANTIATE_TEST_SUITE_P(NearTheEnd, FeverStartTest, ::testing::ValuesIn(kFeverStartCases),
                         caseName);

TEST_F(FeverTest, LastsFiveArrivalsAndEndsWithACheckpoint) {
  ControlMain& m = main();
  ASSERT_NO_FATAL_FAILURE(arriveUntil(10));
  m.GodMode();
  seconds(1.6);
  EXPECT_NEAR(m.character->localScale().x, 70.0f, 1e-3);
  auto* caption = builder().feverCaption->getComponent<engine::UiAnimator>();
  hud().setMeterStars(3);
  const int start = m.state().beatCursor;

  ASSERT_NO_FATAL_FAILURE(arriveUntil(start + 3));
  EXPECT_EQ(m.fever().arrivals(), 3);
  EXPECT_NE(caption->currentState(), "change");
  seconds(0.15);
  EXPECT_EQ(caption->currentState(), "change");  // 0.1 s after the third arrival
  ASSERT_NO_FATAL_FAILURE(arriveUntil(start + 4));
  EXPECT_TRUE(m.state().feverOn);
  const float checkpoint = m.checkpoint().takenTime();
  seconds(0.05);

  ASSERT_NO_FATAL_FAILURE(arriveUntil(start + 5));
  EXPECT_FALSE(m.state().feverOn);
  EXPECT_EQ(count("fever_end"), 1u);
  EXPECT_EQ(hud().meterStars(), 0);
  EXPECT_NE(m.checkpoint().takenTime(), checkpoint);
  EXPECT_EQ(m.starburst->simulationSpeed, 2.0f);
  EXPECT_EQ(m.looks().animation()->currentClipIndex(), 1);
  for (engine::SceneObject* d : feverDecorations()) EXPECT_FALSE(d->activeSelf()) << d->name();
  EXPECT_TRUE(normalLookShown());
  EXPECT_FALSE(builder().feverCaption->activeSelf());
  seconds(1.1);
  EXPECT_NEAR(m.character->localScale().x, 49.0f, 1e-3);
}

class FirstFeverTest : public FeverTest {
 protected:
  bool hintSeen() const override { return false; }
};

// Without the key "landau": markers 14 units beyond the first four fever groups, one more ahead
// of the runner a beat later, then a second of real time frozen; then the key is written.
TEST_F(FirstFeverTest, ShowsTheHintAndFreezesForASecond) {
  ControlMain& m = main();
  m.GodMode();
  ASSERT_EQ(hintMarkers(), 4u);
  std::vector<float> markerZ;
  for (engine::SceneObject* root : world.roots())
    if (root->name() == "HintMarker") markerZ.push_back(root->position().z);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_FLOAT_EQ(markerZ[i], builder().groupsAhead()[i]->position().z + 14.0f);

  const float wait = music().beatGaps()[static_cast<std::size_t>(m.state().beatCursor)];
  seconds(wait - 0.05);
  EXPECT_EQ(count("hint_freeze"), 0u);
  seconds(0.1);
  EXPECT_EQ(count("hint_freeze"), 1u);
  EXPECT_EQ(hintMarkers(), 5u);
  EXPECT_EQ(world.time().timeScale(), 0.0f);
  EXPECT_FALSE(m.state().moving);
  EXPECT_FALSE(music().songSource->isPlaying());
  EXPECT_FALSE(world.settings().hasKey("landau"));

  seconds(1.0);
  EXPECT_EQ(world.time().timeScale(), 1.0f);
  EXPECT_TRUE(m.state().moving);
  EXPECT_TRUE(music().songSource->isPlaying());
  EXPECT_EQ(world.settings().getInt("landau"), 1);
}

}  // namespace
