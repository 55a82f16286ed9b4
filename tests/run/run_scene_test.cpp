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
  SpawnObject& builder = *SpawnObject::ins;
  ASSERT_EQ(builder.beatPositions().size(), 60u);
  EXPECT_FLOAT_EQ(builder.beatPositions()[0], 0.6f * 15.0f);
  EXPECT_EQ(builder.groupsAhead().size(), 5u);
  EXPECT_EQ(builder.spawnCursor(), 4);
  EXPECT_EQ(builder.milestoneBeats(), (std::array<int, 4>{12, 24, 36, 48}));
  seconds(1.0);
  EXPECT_EQ(ControlMain::ins->object().position().z, 0.0f);
  EXPECT_TRUE(ControlMain::ins->checkDie);
}

TEST_F(RunSceneTest, ArrivesAtEveryBeatInStepWithTheMusicUntilTheRunEnds) {
  tapToPlay();
  ControlMain& main = *ControlMain::ins;
  int lastIdbit = 0;
  float worstError = 0.0f;
  for (int i = 0; i < 60 * 45 && !handedOver(); ++i) {
    world.step(1.0 / 60);
    if (main.idbit != lastIdbit) {
      EXPECT_EQ(main.idbit, lastIdbit + 1) << "skipped an arrival";
      lastIdbit = main.idbit;
      worstError = std::max(worstError, std::abs(main.TimeError));
    }
  }
  EXPECT_TRUE(handedOver());
  EXPECT_LT(worstError, 0.2f);
  // The result gets the share of beats reached: all of them for a win.
  ASSERT_TRUE(main.checkDie || main.win);
  float reached = main.win ? 1.0f : static_cast<float>(main.idbit) / main.totalBeat;
  EXPECT_FLOAT_EQ(UIGamePlayController::Instance->fillPersent, reached);
}

}  // namespace

namespace {

TEST_F(RunSceneTest, TheFirstItemCountsOnceThoughItsGroupIsJudgedTwice) {
  tapToPlay();
  ControlMain& main = *ControlMain::ins;
  int scoreAtFirstArrival = -1;
  for (int i = 0; i < 60 * 3 && main.idbit < 2; ++i) {
    followItem(main);
    world.step(1.0 / 60);
    if (main.idbit == 1 && scoreAtFirstArrival < 0)
      scoreAtFirstArrival = UIGamePlayController::Instance->score();
  }
  ASSERT_FALSE(main.checkDie);
  EXPECT_EQ(scoreAtFirstArrival, 2);  // "Perfect!" once, not again at the arrival
  EXPECT_EQ(UIGamePlayController::Instance->meterStars(), 1);
}

}  // namespace

namespace {

TEST_F(RunSceneTest, ACarefulPlayerWinsWithAFeverAndTheWinEndsTheRun) {
  tapToPlay();
  ControlMain& main = *ControlMain::ins;
  int fevers = 0;
  for (int i = 0; i < 60 * 60 && !handedOver(); ++i) {
    if (!main.imGod) followItem(main);
    bool before = main.imGod;
    world.step(1.0 / 60);
    fevers += !before && main.imGod;
  }
  EXPECT_TRUE(UIGamePlayController::Instance->panelReplay->activeSelf());
  EXPECT_TRUE(main.win);
  EXPECT_FALSE(main.checkDie);
  EXPECT_GE(fevers, 1);
  EXPECT_EQ(main.idbit, main.totalBeat);
  EXPECT_EQ(main.totalBeat, 60 - fevers);  // each fever drops one beat further ahead
  EXPECT_FLOAT_EQ(UIGamePlayController::Instance->fillPersent, 1.0f);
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
    ControlMain& main = *ControlMain::ins;
    const float before = main.timeTemp;
    for (int i = 0; i < 60 * 10; ++i) {
      followItem(main);
      world.step(1.0 / 60);
      if (main.timeTemp != before && main.obStarTemp) return main.obStarTemp;
    }
    ADD_FAILURE() << "no star taken in 10 s";
    return nullptr;
  }
  // The group reset of a revival shows the soda can instead of the star on every group when the
  // spawn counter stands at a soda beat; these tests die away from those.
  void expectNoSodaBeat() {
    ControlMusic& music = *ControlMusic::ins;
    int counter = SpawnObject::ins->spawnCursor();
    ASSERT_TRUE(counter != music.sodaBeats()[0] && counter != music.sodaBeats()[1] &&
                counter != music.sodaBeats()[2])
        << "counter " << counter << " is a soda beat";
  }
  void die() {
    expectNoSodaBeat();
    ControlMain::ins->checkDie = true;
    ControlMain::ins->MainDie();
  }
  float musicTime() { return ControlMain::ins->musicTime(); }
};

TEST_F(RevivalTest, ADeathInsideTheCommitTimeGoesBackToTheCheckpointBeforeAndHidesTheStar) {
  ControlMain& main = *ControlMain::ins;
  takeAStar();
  takeAStar();
  seconds(0.3);
  ASSERT_EQ(main.timeMusic, main.timeTemp);  // committed
  const engine::vec3 committedPos = main.posSave;
  const float committedTime = main.timeMusic;

  engine::SceneObject* star = takeAStar();
  ASSERT_NE(star, nullptr);
  seconds(0.1);
  const int idbit = main.idbit;
  die();
  seconds(1.0);
  EXPECT_EQ(main.timeMusic, committedTime);  // the death stopped the commit

  main.ReadyRevival();
  EXPECT_EQ(main.object().position(), committedPos);
  EXPECT_TRUE(star->activeSelf());  // the group reset shows its item again
  main.Revival();
  EXPECT_FALSE(star->activeSelf());  // ... but it was taken before the death
  EXPECT_FALSE(main.checkDie);
  EXPECT_TRUE(main.startPos);
  EXPECT_EQ(main.idbit, idbit);
  EXPECT_NEAR(musicTime(), committedTime, 1e-3);
}

TEST_F(RevivalTest, ADeathAfterTheCommitReturnsToThatStarAndLeavesItShown) {
  ControlMain& main = *ControlMain::ins;
  takeAStar();
  takeAStar();
  engine::SceneObject* star = takeAStar();
  ASSERT_NE(star, nullptr);
  const engine::vec3 takenAt = main.posTemp;
  const float takenTime = main.timeTemp;
  seconds(0.3);
  die();
  seconds(0.5);
  main.ReadyRevival();
  main.Revival();
  EXPECT_EQ(main.object().position(), takenAt);
  EXPECT_NEAR(musicTime(), takenTime, 1e-3);
  EXPECT_TRUE(star->activeSelf());

  // The run goes on in step: the next arrival is the beat the runner had yet to reach.
  const int idbit = main.idbit;
  for (int i = 0; i < 60 * 3 && main.idbit == idbit; ++i) {
    followItem(main);
    world.step(1.0 / 60);
  }
  EXPECT_EQ(main.idbit, idbit + 1);
  EXPECT_LT(std::abs(main.TimeError), 0.2f);
}

TEST_F(RevivalTest, OnlyTheFirstDeathOffersAContinue) {
  ControlMain& main = *ControlMain::ins;
  takeAStar();
  seconds(0.3);
  die();
  seconds(2.9);
  EXPECT_EQ(main.demXemvideo, 0);
  seconds(0.2);
  EXPECT_EQ(main.demXemvideo, 1);  // handed to the result flow 3 s after the death
  EXPECT_TRUE(UIGamePlayController::Instance->panelContinue->activeSelf());
  EXPECT_FLOAT_EQ(UIGamePlayController::Instance->fillPersent,
                  static_cast<float>(main.idbit) / main.totalBeat);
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
  EXPECT_LT(ControlMain::ins->Player->position().z, 0.0f);
  seconds(0.95);
  EXPECT_NEAR(camera->position().z, -12.5f, 1e-3);
  EXPECT_FALSE(panel->activeSelf());
  seconds(0.1);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(ball->activeSelf());
  EXPECT_TRUE(ControlMain::ins->BallStart->activeSelf());
  EXPECT_NEAR(ControlMain::ins->Player->position().z, 0.0f, 1e-4);
  EXPECT_EQ(analytics, std::vector<std::string>{"tutorial_start"});
  SendEventFirebase::setSink({});
}

}  // namespace

namespace {

using test_support::RunSceneTest;

// "Perfect!" and "Good!" float up where they happen and fade; then they are gone, so nothing of
// them is left on screen when the continue offer opens after a death.
TEST_F(RunSceneTest, APointPopupFloatsUpFadesAndIsGone) {
  SpawnObject::ins->PointFly("Good!", {1.0f, 1.0f, 12.0f}, 1);
  engine::SceneObject* popup = SpawnObject::ins->pointPopup;
  ASSERT_NE(popup, nullptr);
  engine::Text* text = SpawnObject::ins->pointPopupText;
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
  SpawnObject::ins->PointFly("Perfect!", {0.0f, 1.0f, 20.0f}, 0);
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(text->color().a, 1.0f) << "each popup starts whole";
}

// A catch at the edge of the runner's reach in a very narrow window keeps the whole popup on
// screen.
TEST_F(RunSceneTest, APointPopupAtTheRoadsEdgeStaysOnScreen) {
  world.screen() = {360, 1200};
  world.step(1.0 / 60);  // the canvas lays itself out for the new screen
  engine::SceneObject* popup = SpawnObject::ins->pointPopup;
  ASSERT_NE(popup, nullptr);
  const float half = 0.5f * popup->getComponent<engine::UiRect>()->size().x *
                     SpawnObject::ins->canvas->scaleFactor();
  for (float side : {-1.0f, 1.0f}) {
    SCOPED_TRACE(side);
    SpawnObject::ins->PointFly("Good!", {side * 3.5f, 1.0f, 6.0f}, 1);
    EXPECT_GE(popup->position().x - half, -0.5f);
    EXPECT_LE(popup->position().x + half, 360.5f);
  }
}

// A star flies to the meter at every collection; the copies share one sprite, in this run and in
// the next, instead of each painting a disc of its own.
TEST_F(RunSceneTest, EveryFlyingStarSharesOneSprite) {
  auto flyTwo = [this] {
    SpawnObject::ins->StarFly({0.0f, 1.0f, 10.0f});
    SpawnObject::ins->StarFly({1.0f, 1.0f, 20.0f});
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
  ControlMain& main = *ControlMain::ins;
  const auto& tiles = SpawnObject::ins->groundTiles();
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
    SpawnObject& builder = *SpawnObject::ins;
    engine::SceneObject* shirt = ControlMain::ins->Player->child(12);  // after the decorations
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
