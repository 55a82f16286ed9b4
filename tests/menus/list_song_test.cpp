// The song list stepped headless: the rows it builds and their looks, the auto-preview, preview
// switching, likes, playing a free song, unlocking a locked one by video, songs that cannot be
// played, the privacy page and the back key.
#include <limits>
#include <string>
#include <vector>

#include "catalogue/player_prefs_controller.h"
#include "engine/input.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "menu_fixture.h"
#include "song_list/item_song.h"
#include "song_list/list_song_controller.h"
#include "song_list/list_song_scene.h"
#include "widgets/auto_round.h"

namespace {

using Strings = std::vector<std::string>;

class ListSongTest : public MenuTest {
 protected:
  void enter() {
    loadScene(scenes::kListSongScene);
    list = world.findByName("ListSongController")->getComponent<ListSongController>();
    content = list->listContent;
  }
  // The rows stand after the content's fixed first child, in catalogue order.
  ItemSong& row(int song) {
    return *content->child(static_cast<std::size_t>(song + 1))->getComponent<ItemSong>();
  }
  engine::Image& imageOf(engine::Button* b) { return *b->object().getComponent<engine::Image>(); }
  bool spinning(int song) { return row(song).disc->object().getComponent<AutoRound>()->spinning(); }
  bool highlighted(int song) { return row(song).playButton->object().child(0)->activeSelf(); }
  // Which top stars are lit, e.g. "110".
  std::string topStars() {
    std::string out;
    for (engine::Image* i : list->topStars) out += i->sprite == looks().topStarSprite ? '1' : '0';
    return out;
  }
  const ListSongController::Looks& looks() const { return list->looks; }
  bool looksLocked(int song) {
    ItemSong& r = row(song);
    return imageOf(r.disc).sprite == looks().videoDiscSprite &&
           imageOf(r.disc).color() == engine::Color::white() &&
           imageOf(r.playButton).sprite == looks().videoPlaySprite &&
           imageOf(r.card).sprite == looks().videoCardSprite && !r.starGroup->activeSelf() &&
           r.watchVideo->activeSelf();
  }
  bool looksFree(int song) {
    ItemSong& r = row(song);
    return imageOf(r.disc).sprite == looks().discSprite &&
           imageOf(r.playButton).sprite == looks().playSprite &&
           imageOf(r.card).sprite == looks().freeCardSprite && r.starGroup->activeSelf() &&
           !r.watchVideo->activeSelf();
  }

  ListSongController* list = nullptr;
  engine::SceneObject* content = nullptr;
};

TEST_F(ListSongTest, BuildsOneRowPerSongBetweenTheFixedFirstChildAndThePrivacyRow) {
  PlayerPrefsController::setHigScoreMusic(3, 120);
  PlayerPrefsController::setRankMusic(4, 2);
  PlayerPrefsController::setLikeMusic(6, 1);
  enter();

  ASSERT_EQ(content->childCount(), 12u);
  EXPECT_EQ(content->child(0)->name(), "ListTop");
  EXPECT_EQ(content->child(0)->getComponent<ItemSong>(), nullptr);
  for (int i = 0; i < 10; ++i) {
    ItemSong& r = row(i);
    EXPECT_EQ(r.song, i);
    EXPECT_EQ(list->row(i), &r);
    EXPECT_EQ(r.name->text, "Song " + std::to_string(i));
    EXPECT_EQ(r.bestScore->text, i == 3 ? "120" : "0");
    EXPECT_EQ(imageOf(r.heart).sprite,
              i == 6 ? looks().likedHeartSprite : looks().unlikedHeartSprite);
    EXPECT_TRUE(looksFree(i)) << i;
    EXPECT_EQ(imageOf(r.disc).color(), looks().discTints[i % looks().discTints.size()]) << i;
  }
  EXPECT_NE(imageOf(row(0).disc).color(), imageOf(row(1).disc).color());
  // Song 4's first two stars are earned, sized to the star sprite.
  for (int k = 0; k < 3; ++k) {
    engine::Image& star = *row(4).stars[static_cast<std::size_t>(k)];
    EXPECT_EQ(star.sprite == looks().rowStarSprite, k < 2) << k;
  }
  EXPECT_EQ(row(4).stars[0]->object().getComponent<engine::UiRect>()->size(),
            looks().rowStarSprite->pixelSize());

  // Every control of a row is bound by name and the row's catalogue index; the privacy row's
  // button to PrivatePolicy.
  for (int i : {0, 3, 9}) {
    EXPECT_EQ(&boundButton("btnPlayClick", i), row(i).playButton);
    EXPECT_EQ(&boundButton("btnLikeClick", i), row(i).heart);
    auto previews = engine::findButtonsBoundTo(world, "btnPlayMusicClick", i);
    EXPECT_EQ(previews, (std::vector<engine::Button*>{row(i).card, row(i).disc}));
  }
  EXPECT_TRUE(boundButton("PrivatePolicy").object().isDescendantOf(*content->child(11)));

  // 10 rows of 265 and 862 for the rest, hanging from the top centre.
  auto* rect = content->getComponent<engine::UiRect>();
  EXPECT_EQ(rect->size(), engine::vec2(1136.0f, 3512.0f));
  EXPECT_EQ(rect->pivot(), engine::vec2(0.5f, 1.0f));
}

TEST_F(ListSongTest, BuildingAgainReplacesTheRowsAtOnceAndKeepsTheFixedFirstChild) {
  enter();
  engine::SceneObject* fixed = content->child(0);
  engine::SceneObject* oldRow = content->child(1);
  frames(1);
  const std::size_t objects = world.objectCount();
  list->loadSong();
  ASSERT_EQ(content->childCount(), 12u);  // the old rows are out of the way at once
  EXPECT_EQ(content->child(0), fixed);
  EXPECT_NE(content->child(1), oldRow);
  EXPECT_EQ(row(0).song, 0);
  frames(1);
  EXPECT_EQ(world.objectCount(), objects);
  EXPECT_EQ(engine::findButtonsBoundTo(world, "btnPlayClick", 0).size(), 1u);
}

TEST_F(ListSongTest, RowsStackDownTheListAndATouchReachesTheRowItLandsOn) {
  enter();
  frames(1);
  for (int i = 1; i < 10; ++i) {
    auto above = row(i - 1).object().getComponent<engine::UiRect>()->screenRect();
    auto here = row(i).object().getComponent<engine::UiRect>()->screenRect();
    EXPECT_FLOAT_EQ(above.y - here.y, 265.0f) << i;
  }
  // The list is scrolled to its top: the header hides the fixed first child, and the first row
  // shows just below the header.
  auto header = world.findByName("Header")->getComponent<engine::UiRect>()->screenRect();
  auto first = row(0).object().getComponent<engine::UiRect>()->screenRect();
  EXPECT_LE(first.max().y, header.y);

  // A finger on song 1's play button, through the scene's pointer input.
  auto button = row(1).playButton->object().getComponent<engine::UiRect>()->screenRect();
  world.input().setTouches({{0, button.center(), {0, 0}, engine::TouchPhase::Began}});
  frames(1);
  world.input().setTouches({{0, button.center(), {0, 0}, engine::TouchPhase::Ended}});
  frames(1);
  world.input().clearTouches();
  EXPECT_EQ(PlayerPrefsController::MusicPlay(), 1);
  EXPECT_TRUE(world.findByName("panelLoadding")->activeSelf());
}

TEST_F(ListSongTest, AnEmptyCatalogueStillHasTheFixedChildAndThePrivacyRow) {
  data->songs.clear();
  enter();
  seconds(1.0);
  EXPECT_EQ(content->childCount(), 2u);
  EXPECT_EQ(content->getComponent<engine::UiRect>()->size(), engine::vec2(1136.0f, 862.0f));
  tap("btnCenterClick");  // nothing to play
  seconds(1.5);
  EXPECT_TRUE(sceneLoaded(scenes::kListSongScene));
}

TEST_F(ListSongTest, PreviewsTheLastPlayedSongThreeTenthsOfASecondAfterEntry) {
  PlayerPrefsController::setMusicPlay(4);
  PlayerPrefsController::setRankMusic(4, 2);
  // Song 4 was the last handed to the player, on an earlier visit: it must not hold the preview
  // back.
  sound->PlayMusic(4, true);
  sound->StopMusic();
  enter();
  EXPECT_EQ(list->selectedTitle->text, "Song 4");
  EXPECT_EQ(topStars(), "110");
  frames(16);
  EXPECT_FALSE(sound->music->isPlaying());
  EXPECT_FALSE(spinning(4));

  frames(2);
  EXPECT_TRUE(sound->music->isPlaying());
  EXPECT_EQ(sound->music->clip(), data->songs[4].audio);
  EXPECT_TRUE(sound->music->loop());
  EXPECT_TRUE(spinning(4));
  EXPECT_TRUE(highlighted(4));
  EXPECT_EQ(list->spinningSong(), 4);
  EXPECT_EQ(list->selectedSong(), 4);
  EXPECT_EQ(topStars(), "110");
  for (int i = 0; i < 10; ++i)
    if (i != 4) {
      EXPECT_FALSE(spinning(i) || highlighted(i)) << i;
    }
  EXPECT_EQ(buttonClicks(), Strings{"btnPlayMusicClick_idsong_0"});
}

TEST_F(ListSongTest, SwitchingThePreviewResetsTheOldRowAndTheSameSongIsNotRestarted) {
  PlayerPrefsController::setRankMusic(7, 3);
  enter();
  seconds(0.5);  // song 0 previews
  tap("btnPlayMusicClick", 2);
  // Only the disc turns the row; give it time to turn.
  seconds(1.0);
  EXPECT_NE(row(2).disc->object().rotation(), engine::identityRotation());

  row(7).card->click();  // the card previews as the disc does
  EXPECT_FALSE(spinning(2));
  EXPECT_FALSE(highlighted(2));
  EXPECT_EQ(row(2).disc->object().rotation(), engine::identityRotation());
  EXPECT_TRUE(spinning(7));
  EXPECT_TRUE(highlighted(7));
  EXPECT_EQ(sound->music->clip(), data->songs[7].audio);
  EXPECT_EQ(list->selectedTitle->text, "Song 7");
  EXPECT_EQ(topStars(), "111");

  const int starts = sound->music->playCount();
  tap("btnPlayMusicClick", 7);
  EXPECT_EQ(sound->music->playCount(), starts);
  EXPECT_TRUE(spinning(7));
  EXPECT_FALSE(spinning(0) || spinning(2));

  // Each value names the song selected before the press.
  EXPECT_EQ(buttonClicks(), (Strings{"btnPlayMusicClick_idsong_0", "btnPlayMusicClick_idsong_0",
                                     "btnPlayMusicClick_idsong_2", "btnPlayMusicClick_idsong_7"}));
}

TEST_F(ListSongTest, ASongWithoutAClipIsSelectedButNeitherPreviewedNorHighlighted) {
  data->songs[5].audio = nullptr;
  data->songs[5].typeSong = TypeSong::Ad;
  PlayerPrefsController::setTypeMusic(5, TypeSong::Ad);
  PlayerPrefsController::setRankMusic(5, 1);
  enter();
  EXPECT_FALSE(row(5).name->object().activeSelf());
  EXPECT_TRUE(row(5).lockedLabel->object().activeSelf());
  EXPECT_FALSE(row(5).watchVideo->activeSelf());

  seconds(0.5);
  tap("btnPlayMusicClick", 5);
  EXPECT_EQ(list->selectedSong(), 5);
  EXPECT_EQ(topStars(), "100");
  EXPECT_EQ(sound->music->clip(), data->songs[0].audio);  // song 0's preview goes on
  EXPECT_TRUE(spinning(0));
  EXPECT_FALSE(spinning(5) || highlighted(5));

  tap("btnPlayClick", 5);  // locked and without a clip: nothing at all
  seconds(1.5);
  EXPECT_TRUE(sceneLoaded(scenes::kListSongScene));
  EXPECT_FALSE(world.findByName("panelNotice")->activeSelf());
}

TEST_F(ListSongTest, TwoTapsOnTheHeartLikeAndUnlikeTheSong) {
  enter();
  tap("btnLikeClick", 8);
  EXPECT_EQ(world.settings().getInt("Like8"), 1);
  EXPECT_EQ(imageOf(row(8).heart).sprite, looks().likedHeartSprite);
  EXPECT_EQ(list->selectedSong(), 8);
  tap("btnLikeClick", 8);
  EXPECT_EQ(world.settings().getInt("Like8"), 0);
  EXPECT_EQ(imageOf(row(8).heart).sprite, looks().unlikedHeartSprite);
  EXPECT_FALSE(world.settings().hasKey("Like0"));
}

TEST_F(ListSongTest, AFreeSongsPlayTapStoresItStopsThePreviewAndLoadsTheRunASecondLater) {
  enter();
  seconds(0.5);
  ASSERT_TRUE(sound->music->isPlaying());
  tap("btnPlayClick", 6);
  EXPECT_EQ(PlayerPrefsController::MusicPlay(), 6);
  EXPECT_FALSE(sound->music->isPlaying());
  EXPECT_TRUE(world.findByName("panelLoadding")->activeSelf());
  frames(59);
  EXPECT_TRUE(sceneLoaded(scenes::kListSongScene));
  frames(2);
  EXPECT_TRUE(sceneLoaded(kRunScene));
  EXPECT_EQ(buttonClicks(), (Strings{"btnPlayMusicClick_idsong_0", "btnPlayClick"}));
}

// The music player outlives the list: a preview that started after the play tap stopped the
// music would go on under the whole run.
TEST_F(ListSongTest, APlayTapBeforeTheDelayedPreviewLeavesTheMusicSilentIntoTheRun) {
  for (const char* handler : {"btnPlayClick", "btnCenterClick"}) {
    SCOPED_TRACE(handler);
    events.clear();
    enter();
    frames(6);  // 0.1 s: the preview waits for 0.3 s
    if (std::string(handler) == "btnPlayClick")
      tap(handler, 3);
    else
      tap(handler);
    seconds(0.5);
    EXPECT_FALSE(sound->music->isPlaying());
    EXPECT_EQ(list->spinningSong(), -1) << "no row spins";
    seconds(1.0);
    ASSERT_TRUE(sceneLoaded(kRunScene));
    EXPECT_FALSE(sound->music->isPlaying());
    EXPECT_EQ(buttonClicks(), Strings{handler});
  }
}

TEST_F(ListSongTest, APreviewTappedBeforeTheDelayedOneIsTheOneThatPlays) {
  PlayerPrefsController::setMusicPlay(4);
  enter();
  frames(6);  // 0.1 s: the list's own preview of song 4 waits for 0.3 s
  tap("btnPlayMusicClick", 7);
  seconds(1.0);
  EXPECT_EQ(sound->music->clip(), data->songs[7].audio);
  EXPECT_TRUE(spinning(7));
  EXPECT_FALSE(spinning(4) || highlighted(4));
  EXPECT_EQ(list->selectedSong(), 7);
  EXPECT_EQ(buttonClicks(), Strings{"btnPlayMusicClick_idsong_0"});
}

TEST_F(ListSongTest, ThePendingPreviewEndsWithItsSceneAndTheNextVisitPreviewsAgain) {
  enter();
  frames(6);
  world.scenes().loadScene(kRunScene);  // the list goes before its preview is due
  seconds(1.0);
  EXPECT_FALSE(sound->music->isPlaying());

  // The preview that ended with its scene, and a stop after it, hold back no later one.
  sound->StopMusic();
  enter();
  seconds(0.5);
  EXPECT_TRUE(sound->music->isPlaying());
}

TEST_F(ListSongTest, TheCentreButtonPlaysTheStoredSongNotThePreviewedOne) {
  PlayerPrefsController::setMusicPlay(2);
  enter();
  seconds(0.5);
  tap("btnPlayMusicClick", 8);
  tap("btnCenterClick");
  seconds(1.1);
  EXPECT_TRUE(sceneLoaded(kRunScene));
  EXPECT_EQ(PlayerPrefsController::MusicPlay(), 2);
  EXPECT_EQ(buttonClicks().back(), "btnCenterClick");
}

TEST_F(ListSongTest, HoldingTheBackKeyQuits) {
  enter();
  frames(5);
  EXPECT_FALSE(platform().quitRequested);
  world.input().setKey(engine::Key::Back, true);
  frames(1);
  EXPECT_TRUE(platform().quitRequested);
}

TEST_F(ListSongTest, AStoredSongOutsideTheCatalogueSelectsNothingAndSaysSo) {
  PlayerPrefsController::setMusicPlay(50);
  enter();
  seconds(1.0);
  EXPECT_FALSE(sound->music->isPlaying());
  EXPECT_EQ(list->spinningSong(), -1);
  EXPECT_TRUE(world.log().contains(
      "ListSongController: the stored song to play, 50, is not in the catalogue of 10 songs"));
  tap("btnCenterClick");
  seconds(1.5);
  EXPECT_TRUE(sceneLoaded(scenes::kListSongScene));
}

TEST_F(ListSongTest, AStoredSongAtTheEndsOfTheIntRangeSelectsNothing) {
  // A damaged or hand-edited store: the row after the stored song must not be counted past an int.
  for (const int stored : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    PlayerPrefsController::setMusicPlay(stored);
    enter();
    seconds(1.0);
    EXPECT_FALSE(sound->music->isPlaying()) << stored;
    EXPECT_TRUE(world.log().contains("ListSongController: the stored song to play, " +
                                     std::to_string(stored) +
                                     ", is not in the catalogue of 10 songs"));
  }
}

// ---- locked songs and videos ------------------------------------------------------------------

class LockedSongTest : public ListSongTest {
 protected:
  void SetUp() override {
    ListSongTest::SetUp();
    for (int i : {3, 5}) {
      data->songs[static_cast<std::size_t>(i)].typeSong = TypeSong::Ad;
      PlayerPrefsController::setTypeMusic(i, TypeSong::Ad);
    }
  }
  bool noticeShown() { return list->noticePanel->activeSelf(); }
};

TEST_F(LockedSongTest, AVideoThatPaysOutUnlocksTheSongWithoutStartingItAndPlayStartsItAfter) {
  installAds();
  enter();
  EXPECT_TRUE(looksLocked(3));
  seconds(1.5);  // the rewarded ad has loaded
  ASSERT_TRUE(world.appServices().find<AdmodController>()->rewardedReady());

  tap("btnPlayClick", 3);
  ASSERT_TRUE(network->shownAd().has_value());
  EXPECT_EQ(network->shownAd()->format, ads::AdFormat::Rewarded);
  EXPECT_FALSE(noticeShown());
  seconds(16.0);  // watched to its end
  EXPECT_TRUE(world.log().contains("HandleRewardedAdRewarded event received for 1 coins"));
  EXPECT_EQ(world.settings().getString("typeSong3"), "Default");
  EXPECT_TRUE(looksFree(3));
  EXPECT_TRUE(looksLocked(5));
  EXPECT_TRUE(sceneLoaded(scenes::kListSongScene));  // not started

  // The refreshed row is not bound again: one tap runs its handler once.
  tap("btnLikeClick", 3);
  EXPECT_EQ(world.settings().getInt("Like3"), 1);
  EXPECT_EQ(row(3).heart->onClick.size(), 1u);

  tap("btnPlayClick", 3);
  seconds(1.1);
  EXPECT_TRUE(sceneLoaded(kRunScene));
  EXPECT_EQ(PlayerPrefsController::MusicPlay(), 3);
}

TEST_F(LockedSongTest, TheRewardUnlocksTheSongItWasWatchedForEvenIfAnotherIsSelectedMeanwhile) {
  installAds();
  enter();
  seconds(1.5);
  tap("btnPlayClick", 3);
  seconds(2.0);
  tap("btnPlayMusicClick", 5);  // a tap that reaches the list while the video plays
  seconds(14.0);
  EXPECT_EQ(world.settings().getString("typeSong3"), "Default");
  EXPECT_EQ(world.settings().getString("typeSong5"), "Ad");
  EXPECT_TRUE(looksFree(3));
  EXPECT_TRUE(looksLocked(5));
  EXPECT_EQ(list->selectedSong(), 5);  // the selection stays on the row tapped last
}

TEST_F(LockedSongTest, WithNoVideoToShowTheSongStaysLockedAndTheScreenSaysSoForTwoSeconds) {
  struct Case {
    const char* what;
    bool withAds;
    LocalAdMode mode;
  };
  for (const Case& c : {Case{"no fill", true, LocalAdMode::NoFill},
                        Case{"no ad service", false, LocalAdMode::Fill}}) {
    SCOPED_TRACE(c.what);
    if (c.withAds && !world.appServices().find<AdmodController>()) installAds(c.mode);
    enter();
    seconds(1.5);
    tap("btnPlayClick", 5);
    EXPECT_TRUE(noticeShown());
    EXPECT_EQ(list->noticeText->text, "No video available right now");
    EXPECT_FALSE(network && network->shownAd().has_value());
    seconds(1.9);
    EXPECT_TRUE(noticeShown());
    seconds(0.2);
    EXPECT_FALSE(noticeShown());
    EXPECT_TRUE(looksLocked(5));
    EXPECT_EQ(world.settings().getString("typeSong5"), "Ad");
    EXPECT_TRUE(sceneLoaded(scenes::kListSongScene));
    if (AdmodController* ads = world.appServices().find<AdmodController>()) {
      world.destroy(ads->object());
      frames(1);
    }
  }
}

TEST_F(LockedSongTest, AVideoClosedBeforeItsEndUnlocksNothing) {
  installAds(LocalAdMode::NoReward);
  enter();
  seconds(1.5);
  tap("btnPlayClick", 3);
  seconds(20.0);
  EXPECT_EQ(world.settings().getString("typeSong3"), "Ad");
  EXPECT_TRUE(looksLocked(3));
}

// ---- songs that failed the catalogue check -----------------------------------------------------

TEST_F(ListSongTest, ASongThatCannotBePlayedShowsLockedAndNeverStartsARun) {
  installAds();
  data->songs[6].audio = nullptr;  // a free placeholder: no audio, but its unlock type is Default
  Song& bad = data->songs[2];
  bad.playable = false;
  bad.errors = {"song 2 \"Song 2\": s_TimeBeat has 3 beats; at least five are needed"};
  Song& badLocked = data->songs[4];
  badLocked.playable = false;
  PlayerPrefsController::setTypeMusic(4, TypeSong::Ad);
  PlayerPrefsController::setMusicPlay(2);
  enter();
  seconds(1.5);
  EXPECT_TRUE(row(2).lockedLabel->object().activeSelf());
  EXPECT_FALSE(row(2).name->object().activeSelf());
  EXPECT_FALSE(spinning(2));  // not auto-previewed either
  EXPECT_FALSE(sound->music->isPlaying());

  tap("btnPlayClick", 2);
  tap("btnPlayClick", 4);  // no video is offered for it
  tap("btnPlayClick", 6);
  tap("btnCenterClick");  // the stored song is the bad one
  seconds(1.5);
  EXPECT_TRUE(sceneLoaded(scenes::kListSongScene));
  EXPECT_FALSE(network->shownAd().has_value());
  EXPECT_TRUE(world.log().contains(
      "ListSongController: song 2 \"Song 2\" cannot be played: song 2 \"Song 2\": s_TimeBeat "
      "has 3 beats; at least five are needed"));
  EXPECT_TRUE(world.log().contains(
      "ListSongController: song 6 \"Song 6\" cannot be played: it has no audio"));
  EXPECT_TRUE(world.log().contains(
      "ListSongController: the stored song to play, 2, cannot be played; pick a song from the "
      "list"));
}

// ---- the privacy page ---------------------------------------------------------------------------

TEST_F(ListSongTest, ThePrivacyRowOpensOnlyAWebAddress) {
  struct Case {
    std::string address;
    bool opened;
  };
  installAds();
  enter();
  for (const Case& c :
       {Case{"https://pulserun.example/privacy", true}, Case{"http://pulserun.example/p?x=1", true},
        Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
        Case{"https://pulserun.example/a b", false}}) {
    SCOPED_TRACE(c.address);
    platform().openedUrls.clear();
    list->privacyUrl = c.address;
    tap("PrivatePolicy");
    EXPECT_EQ(platform().openedUrls, c.opened ? Strings{c.address} : Strings{});
    if (!c.opened) {
      EXPECT_TRUE(world.log().lines().back().starts_with("ListSongController: the privacy page \"" +
                                                         c.address + "\" is not opened: "));
    }
  }
  // Without an address of its own the screen takes the deployment's.
  platform().openedUrls.clear();
  list->privacyUrl.clear();
  tap("PrivatePolicy");
  EXPECT_EQ(platform().openedUrls, Strings{"https://pulserun.example/privacy"});
}

}  // namespace

namespace {

TEST_F(ListSongTest, TheArrowsWalkTheListPreviewingEachSongThatCanPlay) {
  data->songs[2].audio = nullptr;  // no audio yet: passed over
  enter();
  seconds(0.5);
  const auto press = [this](engine::Key key) {
    world.input().setKey(key, true);
    frames(1);
    world.input().setKey(key, false);
  };
  const int before = list->spinningSong();
  press(engine::Key::Down);
  EXPECT_EQ(list->spinningSong(), before < 0 ? 0 : before + 1);
  while (list->spinningSong() < 1) press(engine::Key::Down);
  ASSERT_EQ(list->spinningSong(), 1);
  press(engine::Key::Down);
  EXPECT_EQ(list->spinningSong(), 3) << "the song without audio is passed over";
  EXPECT_TRUE(spinning(3));
  EXPECT_FALSE(spinning(1));
  press(engine::Key::Up);
  EXPECT_EQ(list->spinningSong(), 1);
  for (int i = 0; i < 5; ++i) press(engine::Key::Up);
  EXPECT_EQ(list->spinningSong(), 0) << "the first song stays selected at the top";
}

}  // namespace
