// The run scene stepped headless: it lays its track, starts on the tap, keeps arriving at beats
// in step with the music, and ends in a death or a win.
#include <gtest/gtest.h>

#include "catalogue/player_prefs_controller.h"
#include "catalogue/sound_manager.h"
#include "engine/ui_button.h"
#include "engine/ui_events.h"
#include "engine/world.h"
#include "run/control_main.h"
#include "scenes/run_scene.h"
#include "track/control_music.h"
#include "track/spawn_object.h"
#include "ui/ui_gameplay_controller.h"

namespace {

class RunSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto data = std::make_shared<DataSong>();
    Song s;
    s.s_Name = "steady";
    for (int i = 1; i <= 60; ++i) s.s_TimeBeat += (i > 1 ? "#" : "") + std::to_string(i * 0.6);
    s.distanceBeat = 0.3f;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->length = 40.0;
    s.audio = clip;
    data->songs.push_back(s);
    engine::SceneObject& player = world.createObject("SoundManager");
    auto& sound = player.addComponent<SoundManager>();
    sound.dataSong = data;
    sound.music = &player.addComponent<engine::AudioSource>();
    world.scenes().registerScene({scenes::kRunScene, "run", scenes::buildRunScene});
    PlayerPrefsController::setMusicPlay(0);
    world.loadSceneNow(scenes::kRunScene);
    world.step(1.0 / 60);
  }
  void tapToPlay() {
    auto buttons = engine::findButtonsBoundTo(world, "CLickToPlay");
    ASSERT_EQ(buttons.size(), 1u);
    buttons[0]->click();
  }
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) world.step(1.0 / 60);
  }
  engine::World world;
};

TEST_F(RunSceneTest, LaysFiveGroupsAndWaitsForTheTap) {
  SpawnObject& builder = *SpawnObject::ins;
  ASSERT_EQ(builder.posEnemy.size(), 60u);
  EXPECT_FLOAT_EQ(builder.posEnemy[0], 0.6f * 15.0f);
  EXPECT_EQ(builder.ObjectActive.size(), 5u);
  EXPECT_EQ(builder.idbit, 4);
  EXPECT_EQ(builder.mocPhanTram, (std::array<int, 4>{12, 24, 36, 48}));
  seconds(1.0);
  EXPECT_EQ(ControlMain::ins->object().position().z, 0.0f);
  EXPECT_TRUE(ControlMain::ins->checkDie);
}

TEST_F(RunSceneTest, ArrivesAtEveryBeatInStepWithTheMusicUntilTheRunEnds) {
  bool ended = false;
  UIGamePlayController::Instance->onGameOver = [&] { ended = true; };
  tapToPlay();
  ControlMain& main = *ControlMain::ins;
  int lastIdbit = 0;
  float worstError = 0.0f;
  for (int i = 0; i < 60 * 45 && !ended; ++i) {
    world.step(1.0 / 60);
    if (main.idbit != lastIdbit) {
      EXPECT_EQ(main.idbit, lastIdbit + 1) << "skipped an arrival";
      lastIdbit = main.idbit;
      worstError = std::max(worstError, std::abs(main.TimeError));
    }
  }
  EXPECT_TRUE(ended);
  EXPECT_LT(worstError, 0.2f);
  // The result gets the share of beats reached: all of them for a win.
  ASSERT_TRUE(main.checkDie || main.win);
  float reached = main.win ? 1.0f : static_cast<float>(main.idbit) / main.totalBeat;
  EXPECT_FLOAT_EQ(UIGamePlayController::Instance->fillPersent, reached);
}

}  // namespace

namespace {

// Keeps the character on the judged item's lane, as a careful player would: on the item, or up
// to a unit off it on the side away from the lead dancer.
void followItem(ControlMain& main) {
  float x = main.posStar.x;
  if (!main.CheckCollision.empty()) {
    float dancer = main.CheckCollision[0]->position().x;
    if (std::abs(x - dancer) < 2.1f)
      x = dancer > x ? std::max(x - 1.0f, dancer - 2.1f) : std::min(x + 1.0f, dancer + 2.1f);
  }
  main.MainPosX = x;
  main.Player->setLocalPosition({x, 0.0f, 0.0f});
}

TEST_F(RunSceneTest, TheFirstItemCountsOnceThoughItsGroupIsJudgedTwice) {
  tapToPlay();
  ControlMain& main = *ControlMain::ins;
  int scoreAtFirstArrival = -1;
  for (int i = 0; i < 60 * 3 && main.idbit < 2; ++i) {
    followItem(main);
    world.step(1.0 / 60);
    if (main.idbit == 1 && scoreAtFirstArrival < 0)
      scoreAtFirstArrival = UIGamePlayController::Instance->score;
  }
  ASSERT_FALSE(main.checkDie);
  EXPECT_EQ(scoreAtFirstArrival, 2);  // "Perfect!" once, not again at the arrival
  EXPECT_EQ(UIGamePlayController::Instance->beat, 1);
}

}  // namespace

namespace {

TEST_F(RunSceneTest, ACarefulPlayerWinsWithAFeverAndTheWinEndsTheRun) {
  bool ended = false;
  UIGamePlayController::Instance->onGameOver = [&] { ended = true; };
  tapToPlay();
  ControlMain& main = *ControlMain::ins;
  int fevers = 0;
  for (int i = 0; i < 60 * 60 && !ended; ++i) {
    if (!main.imGod) followItem(main);
    bool before = main.imGod;
    world.step(1.0 / 60);
    fevers += !before && main.imGod;
  }
  EXPECT_TRUE(ended);
  EXPECT_TRUE(main.win);
  EXPECT_FALSE(main.checkDie);
  EXPECT_GE(fevers, 1);
  EXPECT_EQ(main.idbit, main.totalBeat);
  EXPECT_EQ(main.totalBeat, 60 - fevers);  // each fever drops one beat further ahead
  EXPECT_FLOAT_EQ(UIGamePlayController::Instance->fillPersent, 1.0f);
  EXPECT_TRUE(world.settings().hasKey("landau"));  // the first-fever hint was shown
}

}  // namespace
