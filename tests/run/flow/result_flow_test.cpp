// The result flow of the run scene with the local ad network behind the ad service: the continue
// offer and its count-down, a continue paid for with a video, the result panel with its best
// score, completion stars and next-song offer, and a replay.
#include <gtest/gtest.h>

#include <utility>

#include "engine/input.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "run/flow/load_persent.h"
#include "run/flow/star_fx_controller.h"
#include "run/run_scene.h"
#include "run/run_scene_fixture.h"
#include "services/admod_controller.h"
#include "services/local_ad_network.h"
#include "widgets/auto_round.h"

namespace {

class ResultFlowTest : public test_support::RunSceneTest {
 protected:
  void beforeLoad(DataSong& data) override {
    // Songs 3 and 5 are locked behind a video; the run plays song 0.
    for (int i = 1; i < 7; ++i) {
      Song s = data.songs[0];
      s.s_Name = "song " + std::to_string(i);
      s.id = i;
      data.songs.push_back(s);
      PlayerPrefsController::setTypeMusic(i, i == 3 || i == 5 ? TypeSong::Ad : TypeSong::Default);
    }
    network =
        std::make_shared<LocalAdNetwork>([this] { return world.time().unscaledTime(); }, options());
    world.beforeFrame = [this](engine::World& w) { network->settle(w.time().unscaledTime()); };
    engine::SceneObject& o = world.createObject("AdmodController");
    auto& ads = o.addComponent<AdmodController>();
    ads.sdk = network;
    o.dontDestroyOnLoad();
  }
  virtual LocalAdNetwork::Options options() {
    LocalAdNetwork::Options o;
    o.rewardedSeconds = 3.0;
    return o;
  }
  void die() { controller().MainDie(); }
  // A run that dies soon after the tap, and the offer declined once its way out shows.
  void reachTheResult() {
    tapToPlay();
    seconds(0.5);
    die();
    seconds(6.1);
    ASSERT_TRUE(tap("btnNothankClick"));
  }
  UIGamePlayController& hud() { return run().hud; }
  ResultFlow& flow() { return run().resultFlow; }
  bool shown(engine::SceneObject* o) { return o && o->activeInHierarchy(); }

  std::shared_ptr<LocalAdNetwork> network;
};

TEST_F(ResultFlowTest, AnUnansweredOfferRunsOutIntoTheResult) {
  tapToPlay();
  seconds(1.0);
  die();
  seconds(3.0);
  EXPECT_TRUE(shown(flow().continueOffer));
  EXPECT_FALSE(shown(flow().noThanksButton));
  seconds(2.9);
  EXPECT_FALSE(shown(flow().noThanksButton));
  seconds(0.2);
  EXPECT_TRUE(shown(flow().noThanksButton));
  EXPECT_FALSE(shown(flow().resultPanel));
  seconds(3.0);
  EXPECT_FALSE(shown(flow().continueOffer));
  EXPECT_TRUE(shown(flow().resultPanel));
  EXPECT_EQ(flow().songName->text, "steady");
}

TEST_F(ResultFlowTest, AVideoThatPaysOutContinuesTheRunAndTheNextDeathGoesStraightToTheResult) {
  tapToPlay();
  seconds(1.5);
  die();
  seconds(4.0);  // the offer is on screen, without the way out yet
  ASSERT_TRUE(shown(flow().continueOffer));
  ASSERT_TRUE(tap("btnContinueClick"));
  EXPECT_TRUE(flow().videoForContinue());
  ASSERT_TRUE(network->shownAd().has_value());
  seconds(3.2);  // the video pays out at its end
  EXPECT_FALSE(flow().videoForContinue());
  EXPECT_FALSE(shown(flow().continueOffer));
  EXPECT_TRUE(shown(flow().continueTap));
  seconds(5.0);  // the stopped count-down opens no result meanwhile
  EXPECT_FALSE(shown(flow().resultPanel));

  ASSERT_TRUE(tap("ClickContinue"));
  EXPECT_FALSE(shown(flow().continueTap));
  EXPECT_FALSE(controller().state().dead);
  seconds(1.0);
  die();
  seconds(3.1);
  EXPECT_FALSE(shown(flow().continueOffer));
  EXPECT_TRUE(shown(flow().resultPanel));
}

TEST_F(ResultFlowTest, TheResultKeepsTheBestScoreAwardsStarsAndOffersTheFirstLockedSong) {
  PlayerPrefsController::setHigScoreMusic(0, 150);
  tapToPlay();
  ControlMain& main = controller();
  for (int i = 0; i < 60 * 8; ++i) {
    test_support::followItem(main);
    world.step(1.0 / 60);
  }
  die();
  const int score = hud().score();
  ASSERT_GT(score, 0);
  ASSERT_LT(score, 150);
  seconds(6.1);  // the offer, then its way out
  ASSERT_TRUE(tap("btnNothankClick"));
  EXPECT_EQ(PlayerPrefsController::getHigScoreMusic(0), 150);
  EXPECT_EQ(flow().resultScore->text, std::to_string(score));
  EXPECT_EQ(flow().nextSong(), 3);
  EXPECT_EQ(flow().nextSongName->text, "song 3");
  auto* playImage = flow().nextSongButton->getComponent<engine::Image>();
  EXPECT_EQ(playImage->sprite, flow().videoSprite);

  // The bar fills to the completion and stores the rank it awards.
  const float completion = controller().state().completion;
  ASSERT_GT(completion, 0.0f);
  ASSERT_LT(completion, 0.5f);
  seconds(1.0);
  EXPECT_EQ(PlayerPrefsController::getRankMusic(0), 1);
  auto* bar = flow().resultPanel->getComponentInChildren<LoadPersent>();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->bar->fillAmount(), completion);
  EXPECT_EQ(bar->label->text,
            std::to_string(static_cast<int>(std::round(completion * 100))) + "% COMPLETED");

  // Unlocking the offered song takes effect at the tap, video or not; the next result offers the
  // next locked song.
  ASSERT_TRUE(tap("btnPlayNewSongClick"));
  EXPECT_EQ(PlayerPrefsController::getTypeMusic(3), TypeSong::Default);
  EXPECT_EQ(playImage->sprite, flow().playSprite);
  flow().GameOver();
  EXPECT_EQ(flow().nextSong(), 5);
}

TEST_F(ResultFlowTest, PlayingTheNextSongOrReplayingStopsThePreviewAndReloadsTheRun) {
  for (int i : {3, 5}) PlayerPrefsController::setTypeMusic(i, TypeSong::Default);
  reachTheResult();
  seconds(6.0);  // the interstitial closes
  ASSERT_TRUE(tap("btnViewNewSongClick"));
  SoundManager& player = *world.appServices().find<SoundManager>();
  EXPECT_TRUE(player.music->isPlaying());
  EXPECT_EQ(player.songHandedOver(), flow().nextSong());
  const int next = flow().nextSong();

  const int loads = world.scenes().loadCount();
  ASSERT_TRUE(tap("btnPlayNewSongClick"));
  EXPECT_FALSE(player.music->isPlaying());
  EXPECT_EQ(PlayerPrefsController::MusicPlay(), next);
  world.step(1.0 / 60);
  EXPECT_EQ(world.scenes().loadCount(), loads + 1);
  EXPECT_EQ(world.scenes().activeBuildIndex(), scenes::kRunScene);
  EXPECT_EQ(hud().score(), 0);  // a fresh controller

  // Replay: the preview stops and the same song runs again.
  reachTheResult();
  seconds(6.0);
  ASSERT_TRUE(tap("btnViewNewSongClick"));
  ASSERT_TRUE(tap("btnRePlayClick"));
  EXPECT_FALSE(player.music->isPlaying());
  world.step(1.0 / 60);
  EXPECT_EQ(world.scenes().loadCount(), loads + 2);
  EXPECT_EQ(PlayerPrefsController::MusicPlay(), next);
}

TEST_F(ResultFlowTest, ANextSongThatCannotBePlayedIsNeitherPreviewedNorUnlockedNorPlayed) {
  struct Case {
    const char* what;
    void (*spoil)(Song&);
  };
  reachTheResult();
  SoundManager& player = *world.appServices().find<SoundManager>();
  for (const Case& c :
       {Case{"no audio", [](Song& s) { s.audio = nullptr; }},
        Case{"refused by the catalogue check", [](Song& s) { s.playable = false; }}}) {
    SCOPED_TRACE(c.what);
    Song& offered = player.dataSong->songs[3];
    const Song kept = offered;
    c.spoil(offered);
    flow().GameOver();
    ASSERT_EQ(flow().nextSong(), 3);
    const int loads = world.scenes().loadCount();
    ASSERT_TRUE(tap("btnViewNewSongClick"));
    EXPECT_FALSE(player.music->isPlaying());
    EXPECT_FALSE(flow().previewSpinner->spinning());
    ASSERT_TRUE(tap("btnPlayNewSongClick"));
    EXPECT_EQ(PlayerPrefsController::getTypeMusic(3), TypeSong::Ad);
    EXPECT_FALSE(flow().videoForUnlock());
    world.step(1.0 / 60);
    EXPECT_EQ(world.scenes().loadCount(), loads);
    offered = kept;
  }
}

// The option toggle sits on the result card where a finger reaches it.
TEST_F(ResultFlowTest, TheOptionToggleOnTheResultCardTakesATapAndFlipsTheStoredOption) {
  reachTheResult();
  seconds(6.0);  // the interstitial closes
  auto toggles = engine::findButtonsBoundTo(world, "setOption");
  ASSERT_EQ(toggles.size(), 1u);
  engine::SceneObject& toggle = toggles[0]->object();
  EXPECT_TRUE(toggle.isDescendantOf(*flow().resultPanel));
  EXPECT_EQ(world.settings().getInt("option"), 1);  // stored at the first start

  const engine::vec2 at = toggle.getComponent<engine::UiRect>()->screenRect().center();
  world.input().setTouches({{0, at, {0, 0}, engine::TouchPhase::Began}});
  world.step(1.0 / 60);
  world.input().setTouches({{0, at, {0, 0}, engine::TouchPhase::Ended}});
  world.step(1.0 / 60);
  world.input().clearTouches();
  EXPECT_EQ(world.settings().getInt("option"), 2);
  EXPECT_EQ(toggle.findChild("caption")->getComponent<engine::Text>()->text, "Option 2");
}

// The card shows three places for stars all along and lights as many as the completion earns,
// each in its own place.
TEST_F(ResultFlowTest, TheResultCardShowsThreeStarPlacesAndLightsTheEarnedOnes) {
  const std::pair<float, int> cases[] = {{0.0f, 0}, {0.3f, 1}, {0.6f, 2}, {1.0f, 3}};
  for (const auto& [completion, earned] : cases) {
    world.loadSceneNow(scenes::kRunScene);
    world.step(1.0 / 60);
    controller().setCompletion(completion);
    flow().GameOver();
    seconds(2.0);  // the bar fills and the stars pop in
    engine::SceneObject* card = flow().resultPanel->findChild("card");
    ASSERT_NE(card, nullptr);
    engine::SceneObject* slots = card->findChild("starSlots");
    auto* reveal = card->getComponentInChildren<starFxController>(true);
    ASSERT_TRUE(slots && reveal);
    ASSERT_EQ(slots->childCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      engine::SceneObject* slot = slots->child(i);
      engine::SceneObject* star = reveal->stars[i];
      EXPECT_TRUE(shown(slot)) << completion << ": place " << i;
      EXPECT_EQ(shown(star), static_cast<int>(i) < earned) << completion << ": star " << i;
      EXPECT_EQ(slot->getComponent<engine::UiRect>()->screenRect(),
                star->getComponent<engine::UiRect>()->screenRect())
          << "star " << i << " lights its own place";
    }
  }
}

// However the window is shaped, the tap-to-play shade, the continue offer, the tap to continue
// and the result panel each cover all of it; under the offer and the result the head-up display
// hides, so no score or caption shows through, and it comes back with the run.
TEST_F(ResultFlowTest, EveryModalShadeCoversAWholeLandscapeScreenAndTheHudHidesUnderPanels) {
  world.screen() = {1280, 720};
  const engine::Rect whole{0, 0, 1280, 720};
  auto covers = [&](const char* name) {
    engine::SceneObject* o = world.findByName(name);
    ASSERT_TRUE(shown(o)) << name;
    EXPECT_EQ(o->getComponent<engine::UiRect>()->screenRect(), whole) << name;
  };
  engine::SceneObject* hudRoot = world.findByName("HUD");
  ASSERT_NE(hudRoot, nullptr);
  seconds(2.1);  // the intro flight lands
  covers("PanelClick");
  tapToPlay();
  seconds(1.0);
  die();
  seconds(3.1);
  covers("panelContinue");
  EXPECT_FALSE(shown(hudRoot));
  ASSERT_TRUE(tap("btnContinueClick"));
  seconds(3.2);
  covers("panelContinue2");
  covers("btnClickContinue");
  EXPECT_TRUE(shown(hudRoot));
  ASSERT_TRUE(tap("ClickContinue"));
  seconds(1.0);
  die();
  seconds(3.1);
  covers("panelReplay");
  EXPECT_FALSE(shown(hudRoot));
}

class NoFillResultFlowTest : public ResultFlowTest {
 protected:
  LocalAdNetwork::Options options() override {
    LocalAdNetwork::Options o;
    o.mode = LocalAdMode::NoFill;
    return o;
  }
};

TEST_F(NoFillResultFlowTest, WithNoVideoThePlayerIsToldAndLeavesTheOfferWithNoThanks) {
  tapToPlay();
  seconds(0.5);
  die();
  seconds(3.5);
  ASSERT_TRUE(tap("btnContinueClick"));
  EXPECT_TRUE(shown(flow().noVideoNotice));
  EXPECT_FALSE(network->shownAd().has_value());
  seconds(2.1);
  EXPECT_FALSE(shown(flow().noVideoNotice));
  seconds(4.0);  // the count-down ends, but a video was asked for: no result
  EXPECT_TRUE(shown(flow().continueOffer));
  EXPECT_FALSE(shown(flow().resultPanel));
  ASSERT_TRUE(tap("btnNothankClick"));
  EXPECT_TRUE(shown(flow().resultPanel));
}

// The next song is unlocked at the tap whether or not a video can be shown, so there is nothing
// to tell the player.
TEST_F(NoFillResultFlowTest, ALockedNextSongIsUnlockedAtTheTapWithoutANotice) {
  reachTheResult();
  ASSERT_EQ(flow().nextSong(), 3);
  ASSERT_TRUE(tap("btnPlayNewSongClick"));
  EXPECT_EQ(PlayerPrefsController::getTypeMusic(3), TypeSong::Default);
  EXPECT_FALSE(shown(flow().noVideoNotice));
  seconds(0.5);
  EXPECT_FALSE(shown(flow().noVideoNotice));
}

}  // namespace
