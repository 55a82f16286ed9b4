// The run scene stepped headless: it lays its track, starts on the tap, keeps arriving at beats
// in step with the music, and ends in a death or a win.
#include <gtest/gtest.h>

#include <set>

#include "run/run_scene_fixture.h"
#include "services/send_event_firebase.h"

#include "catalogue/player_prefs_controller.h"
#include "catalogue/sound_manager.h"
#include "engine/ui_button.h"
#include "engine/ui_events.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "run/controller/control_main.h"
#include "run/crowd/enemy.h"
#include "run/hud/ui_gameplay_controller.h"
#include "run/run_scene.h"
#include "run/track/control_music.h"
#include "run/track/spawn_object.h"

namespace {

using test_support::followItem;
using test_support::RunSceneTest;

TEST_F(RunSceneTest, LaysFiveGroupsAndWaitsForTheTap) {
  SpawnObject& builder = run().trackBuilder;
  ASSERT_EQ(builder.beatPositions().size(), 60u);
  EXPECT_FLOAT_EQ(builder.beatPositions()[0], 0.6f * 15.0f);
  EXPECT_EQ(builder.groupsAhead().size(), 5u);
  EXPECT_EQ(builder.spawnCursor(), 4);
  EXPECT_EQ(builder.milestoneBeats(), (std::array<int, 4>{12, 24, 36, 48}));
  seconds(1.0);
  EXPECT_EQ(controller().object().position().z, 0.0f);
  EXPECT_TRUE(controller().state().dead);
}

TEST_F(RunSceneTest, ArrivesAtEveryBeatInStepWithTheMusicUntilTheRunEnds) {
  tapToPlay();
  ControlMain& main = controller();
  int lastIdbit = 0;
  float worstError = 0.0f;
  for (int i = 0; i < 60 * 45 && !handedOver(); ++i) {
    world.step(1.0 / 60);
    if (main.state().beatCursor != lastIdbit) {
      EXPECT_EQ(main.state().beatCursor, lastIdbit + 1) << "skipped an arrival";
      lastIdbit = main.state().beatCursor;
      worstError = std::max(worstError, std::abs(main.state().timingError));
    }
  }
  EXPECT_TRUE(handedOver());
  EXPECT_LT(worstError, 0.2f);
  // The result gets the share of beats reached: all of them for a win.
  ASSERT_TRUE(main.state().dead || main.state().won);
  float reached = main.state().won
                      ? 1.0f
                      : static_cast<float>(main.state().beatCursor) / main.state().beatCount;
  EXPECT_FLOAT_EQ(controller().state().completion, reached);
}

}  // namespace

namespace {

TEST_F(RunSceneTest, TheFirstItemCountsOnceThoughItsGroupIsJudgedTwice) {
  tapToPlay();
  ControlMain& main = controller();
  int scoreAtFirstArrival = -1;
  for (int i = 0; i < 60 * 3 && main.state().beatCursor < 2; ++i) {
    followItem(main);
    world.step(1.0 / 60);
    if (main.state().beatCursor == 1 && scoreAtFirstArrival < 0)
      scoreAtFirstArrival = run().hud.score();
  }
  ASSERT_FALSE(main.state().dead);
  EXPECT_EQ(scoreAtFirstArrival, 2);  // "Perfect!" once, not again at the arrival
  EXPECT_EQ(run().hud.meterStars(), 1);
}

}  // namespace

namespace {

TEST_F(RunSceneTest, ACarefulPlayerWinsWithAFeverAndTheWinEndsTheRun) {
  tapToPlay();
  ControlMain& main = controller();
  int fevers = 0;
  for (int i = 0; i < 60 * 60 && !handedOver(); ++i) {
    if (!main.state().feverOn) followItem(main);
    bool before = main.state().feverOn;
    world.step(1.0 / 60);
    fevers += !before && main.state().feverOn;
  }
  EXPECT_TRUE(run().resultFlow.resultPanel->activeSelf());
  EXPECT_TRUE(main.state().won);
  EXPECT_FALSE(main.state().dead);
  EXPECT_GE(fevers, 1);
  EXPECT_EQ(main.state().beatCursor, main.state().beatCount);
  EXPECT_EQ(main.state().beatCount, 60 - fevers);  // each fever drops one beat further ahead
  EXPECT_FLOAT_EQ(controller().state().completion, 1.0f);
  EXPECT_TRUE(world.settings().hasKey("landau"));  // the first-fever hint was shown
}

}  // namespace

namespace {

// A death and the continue that follows, driven directly: a revival returns to the checkpoint
// committed last, which a star collection takes and commits 0.2 s later.
class RevivalTest : public RunSceneTest {
 protected:
  void SetUp() override {
    RunSceneTest::SetUp();
    tapToPlay();
  }
  // Plays carefully until one more star is taken; returns that star.
  engine::SceneObject* takeAStar() {
    ControlMain& main = controller();
    const float before = main.checkpoint().takenTime();
    for (int i = 0; i < 60 * 10; ++i) {
      followItem(main);
      world.step(1.0 / 60);
      if (main.checkpoint().takenTime() != before && main.checkpoint().takenWithItem())
        return main.checkpoint().takenWithItem();
    }
    ADD_FAILURE() << "no star taken in 10 s";
    return nullptr;
  }
  // The group reset of a revival shows the soda can instead of the star on every group when the
  // spawn counter stands at a soda beat; these tests die away from those.
  void expectNoSodaBeat() {
    ControlMusic& music = run().beatTrack;
    int counter = run().trackBuilder.spawnCursor();
    ASSERT_TRUE(counter != music.sodaBeats()[0] && counter != music.sodaBeats()[1] &&
                counter != music.sodaBeats()[2])
        << "counter " << counter << " is a soda beat";
  }
  void die() {
    expectNoSodaBeat();
    controller().MainDie();
  }
  float musicTime() { return controller().musicTime(); }
};

TEST_F(RevivalTest, ADeathInsideTheCommitTimeGoesBackToTheCheckpointBeforeAndHidesTheStar) {
  ControlMain& main = controller();
  takeAStar();
  takeAStar();
  seconds(0.3);
  ASSERT_EQ(main.checkpoint().committedTime(), main.checkpoint().takenTime());  // committed
  const engine::vec3 committedPos = main.checkpoint().committedPlace();
  const float committedTime = main.checkpoint().committedTime();

  engine::SceneObject* star = takeAStar();
  ASSERT_NE(star, nullptr);
  seconds(0.1);
  const int idbit = main.state().beatCursor;
  die();
  seconds(1.0);
  EXPECT_EQ(main.checkpoint().committedTime(), committedTime);  // the death stopped the commit

  main.ReadyRevival();
  EXPECT_EQ(main.object().position(), committedPos);
  EXPECT_TRUE(star->activeSelf());  // the group reset shows its item again
  main.Revival();
  EXPECT_FALSE(star->activeSelf());  // ... but it was taken before the death
  EXPECT_FALSE(main.state().dead);
  EXPECT_TRUE(main.state().moving);
  EXPECT_EQ(main.state().beatCursor, idbit);
  EXPECT_NEAR(musicTime(), committedTime, 1e-3);
}

TEST_F(RevivalTest, ADeathAfterTheCommitReturnsToThatStarAndLeavesItShown) {
  ControlMain& main = controller();
  takeAStar();
  takeAStar();
  engine::SceneObject* star = takeAStar();
  ASSERT_NE(star, nullptr);
  const engine::vec3 takenAt = main.checkpoint().takenPlace();
  const float takenTime = main.checkpoint().takenTime();
  seconds(0.3);
  die();
  seconds(0.5);
  main.ReadyRevival();
  main.Revival();
  EXPECT_EQ(main.object().position(), takenAt);
  EXPECT_NEAR(musicTime(), takenTime, 1e-3);
  EXPECT_TRUE(star->activeSelf());

  // The run goes on in step: the next arrival is the beat the runner had yet to reach.
  const int idbit = main.state().beatCursor;
  for (int i = 0; i < 60 * 3 && main.state().beatCursor == idbit; ++i) {
    followItem(main);
    world.step(1.0 / 60);
  }
  EXPECT_EQ(main.state().beatCursor, idbit + 1);
  EXPECT_LT(std::abs(main.state().timingError), 0.2f);
}

TEST_F(RevivalTest, OnlyTheFirstDeathOffersAContinue) {
  ControlMain& main = controller();
  takeAStar();
  seconds(0.3);
  die();
  seconds(2.9);
  EXPECT_EQ(main.ending().continueOffersUsed(), 0);
  seconds(0.2);
  EXPECT_EQ(main.ending().continueOffersUsed(),
            1);  // handed to the result flow 3 s after the death
  EXPECT_TRUE(run().resultFlow.continueOffer->activeSelf());
  EXPECT_FLOAT_EQ(controller().state().completion,
                  static_cast<float>(main.state().beatCursor) / main.state().beatCount);
}

}  // namespace

namespace {

using test_support::RunSceneTest;

TEST_F(RunSceneTest, TheIntroFlightBringsTheCharacterInAndThenOffersTheTap) {
  std::vector<std::string> analytics;
  SendEventFirebase::setSink([&](const AnalyticsEvent& e) { analytics.push_back(e.name); });
  engine::SceneObject* panel = world.findByName("PanelClick");
  engine::SceneObject* ball = world.findByName("Ball");
  engine::SceneObject* camera = world.findByName("Main Camera");
  ASSERT_TRUE(panel && ball && camera);
  EXPECT_FALSE(panel->activeSelf());
  seconds(1.0);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_LT(controller().character->position().z, 0.0f);
  seconds(0.95);
  EXPECT_NEAR(camera->position().z, -12.5f, 1e-3);
  EXPECT_FALSE(panel->activeSelf());
  seconds(0.1);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(ball->activeSelf());
  EXPECT_TRUE(controller().startDecoration->activeSelf());
  EXPECT_NEAR(controller().character->position().z, 0.0f, 1e-4);
  EXPECT_EQ(analytics, std::vector<std::string>{"tutorial_start"});
  SendEventFirebase::setSink({});
}

}  // namespace

namespace {

using test_support::RunSceneTest;

// "Perfect!" and "Good!" float up where they happen and fade; then they are gone, so nothing of
// them is left on screen when the continue offer opens after a death.
TEST_F(RunSceneTest, APointPopupFloatsUpFadesAndIsGone) {
  run().trackBuilder.PointFly("Good!", {1.0f, 1.0f, 12.0f}, 1);
  engine::SceneObject* popup = run().trackBuilder.pointPopup;
  ASSERT_NE(popup, nullptr);
  engine::Text* text = run().trackBuilder.pointPopupText;
  engine::SceneObject* label = &text->object();
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(text->text, "Good!");
  const float startY = label->position().y;
  seconds(0.45);
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_GT(label->position().y, startY);
  EXPECT_LT(text->color().a, 1.0f);
  seconds(0.2);
  EXPECT_FALSE(popup->activeSelf());
  run().trackBuilder.PointFly("Perfect!", {0.0f, 1.0f, 20.0f}, 0);
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(text->color().a, 1.0f) << "each popup starts whole";
}

// A catch at the edge of the runner's reach in a very narrow window keeps the whole popup on
// screen.
TEST_F(RunSceneTest, APointPopupAtTheRoadsEdgeStaysOnScreen) {
  world.screen() = {360, 1200};
  world.step(1.0 / 60);  // the canvas lays itself out for the new screen
  engine::SceneObject* popup = run().trackBuilder.pointPopup;
  ASSERT_NE(popup, nullptr);
  const float half = 0.5f * popup->getComponent<engine::UiRect>()->size().x *
                     run().trackBuilder.canvas->scaleFactor();
  for (float side : {-1.0f, 1.0f}) {
    SCOPED_TRACE(side);
    run().trackBuilder.PointFly("Good!", {side * 3.5f, 1.0f, 6.0f}, 1);
    EXPECT_GE(popup->position().x - half, -0.5f);
    EXPECT_LE(popup->position().x + half, 360.5f);
  }
}

// A star flies to the meter at every collection; the copies share one sprite, in this run and in
// the next, instead of each painting a disc of its own.
TEST_F(RunSceneTest, EveryFlyingStarSharesOneSprite) {
  auto flyTwo = [this] {
    run().trackBuilder.StarFly({0.0f, 1.0f, 10.0f});
    run().trackBuilder.StarFly({1.0f, 1.0f, 20.0f});
    engine::SceneObject* stars = world.findByName("posDiem");
    EXPECT_EQ(stars->childCount(), 2u);
    auto* first = stars->child(0)->getComponent<engine::Image>();
    auto* second = stars->child(1)->getComponent<engine::Image>();
    EXPECT_NE(first->sprite, nullptr);
    EXPECT_EQ(first->sprite, second->sprite);
    return first->sprite;
  };
  const auto sprite = flyTwo();
  world.loadSceneNow(scenes::kRunScene);
  world.step(1.0 / 60);
  EXPECT_EQ(flyTwo(), sprite);
}

}  // namespace

namespace {

using test_support::RunSceneTest;

// The ground tiles form one unbroken strip, nearest first, from under the runner to at least four
// tiles ahead of it, however far it has run.
TEST_F(RunSceneTest, TheGroundRingStaysAnUnbrokenStripUnderAndAheadOfTheRunner) {
  tapToPlay();
  ControlMain& main = controller();
  const auto& tiles = run().trackBuilder.groundTiles();
  const float startZ = tiles.front().tile->position().z;
  for (int i = 0; i < 60 * 15; ++i) {
    followItem(main);
    world.step(1.0 / 60);
    const float runner = main.object().position().z;
    for (std::size_t k = 1; k < tiles.size(); ++k)
      ASSERT_FLOAT_EQ(tiles[k].tile->position().z,
                      tiles[k - 1].tile->position().z + scenes::kGroundTileLength)
          << "tile " << k << " at frame " << i;
    ASSERT_LE(tiles.front().tile->position().z, runner) << "frame " << i;
    ASSERT_GE(tiles.back().tile->position().z, runner + 3 * scenes::kGroundTileLength)
        << "frame " << i;
  }
  EXPECT_GT(tiles.front().tile->position().z, startZ + 5 * scenes::kGroundTileLength);  // recycled
}

}  // namespace

namespace {

using test_support::RunSceneTest;

// Whichever shirt texture a run draws for its dancers, the character wears it too.
TEST_F(RunSceneTest, TheCharactersShirtWearsTheRunsDancerTexture) {
  std::set<const engine::Texture*> worn;
  for (int load = 0; load < 12 && worn.size() < 2; ++load) {
    if (load > 0) world.loadSceneNow(scenes::kRunScene);
    seconds(0.2);
    SpawnObject& builder = run().trackBuilder;
    engine::SceneObject* shirt = controller().character->findChild("shirt");
    ASSERT_NE(shirt, nullptr);
    ASSERT_EQ(shirt->name(), "shirt");
    const auto& texture =
        shirt->getComponent<engine::MeshRenderer>()->sharedMaterial()->mainTexture;
    const Enemy* dancer = builder.groupsAhead()[0]->getComponentInChildren<Enemy>();
    EXPECT_EQ(texture, builder.shirtTextures[static_cast<std::size_t>(builder.shirtChoice())]);
    EXPECT_EQ(texture, dancer->renderer()->sharedMaterial()->mainTexture);
    worn.insert(texture.get());
  }
  EXPECT_EQ(worn.size(), 2u) << "every load drew the same shirt";
}

}  // namespace
