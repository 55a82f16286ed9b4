// The boot scene (unlock types seeded from the catalogue at every start, then the song list or
// the first run), the exit scene (interstitial, then quit three seconds later) and the exit
// control of the song list.
#include <string>

#include "boot/boot_scene.h"
#include "catalogue/player_prefs_controller.h"
#include "exit/exit_scene.h"
#include "menu_fixture.h"
#include "song_list/list_song_scene.h"
#include "song_list/quit_game_ui.h"

namespace {

class BootTest : public MenuTest {
 protected:
  BootTest() : MenuTest(4) {}
  void SetUp() override {
    MenuTest::SetUp();
    const TypeSong types[] = {TypeSong::Default, TypeSong::Ad, TypeSong::Currency_Soft,
                              TypeSong::Ad};
    for (std::size_t i = 0; i < data->songs.size(); ++i) {
      data->songs[i].typeSong = types[i];
      data->songs[i].id = 77;  // whatever the catalogue said: the boot renumbers
    }
  }
  // Loads the boot scene and steps to just before the end of its wait.
  void bootUntilAlmostThreeSeconds() {
    loadScene(scenes::kBootScene);
    seconds(2.95);
    ASSERT_TRUE(sceneLoaded(scenes::kBootScene));
  }
};

TEST_F(BootTest, AFirstStartSeedsTheUnlockTypesAndOpensARunOfTheFirstSong) {
  PlayerPrefsController::setMusicPlay(3);
  PlayerPrefsController::setTypeMusic(1, TypeSong::Default);  // unlocked by a video last time
  bootUntilAlmostThreeSeconds();
  EXPECT_TRUE(PlayerPrefsController::firtApp());
  seconds(0.1);
  EXPECT_TRUE(sceneLoaded(kRunScene));
  EXPECT_EQ(PlayerPrefsController::MusicPlay(), 0);
  EXPECT_FALSE(PlayerPrefsController::firtApp());
  EXPECT_EQ(world.settings().getInt("firtApp"), 1);
  const char* stored[] = {"Default", "Ad", "Currency_Soft", "Ad"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(world.settings().getString("typeSong" + std::to_string(i)), stored[i]) << i;
    EXPECT_EQ(data->songs[static_cast<std::size_t>(i)].id, i);
  }
  EXPECT_EQ(PlayerPrefsController::getTypeMusic(1), TypeSong::Ad);  // locked again
}

TEST_F(BootTest, ALaterStartOpensTheSongListAndKeepsTheStoredSong) {
  world.settings().setInt("landau", 1);
  PlayerPrefsController::setMusicPlay(2);
  bootUntilAlmostThreeSeconds();
  seconds(0.1);
  EXPECT_TRUE(sceneLoaded(scenes::kListSongScene));
  EXPECT_EQ(world.scenes().activeName(), "ListSong");
  EXPECT_EQ(PlayerPrefsController::MusicPlay(), 2);
  EXPECT_EQ(world.settings().getString("typeSong3"), "Ad");
}

TEST_F(BootTest, AFirstRunNeverPlaysASongThatCannotBePlayed) {
  const auto audio0 = data->songs[0].audio;
  struct Case {
    const char* what;
    std::vector<bool> playable;
    int expectedScene;
    int expectedSong;
  };
  for (const Case& c :
       {Case{"song 0 bad", {false, true, true, true}, kRunScene, 1},
        Case{"song 0 without audio", {true, true, true, true}, kRunScene, 1},
        Case{"none playable", {false, false, false, false}, scenes::kListSongScene, -1}}) {
    SCOPED_TRACE(c.what);
    for (std::size_t i = 0; i < 4; ++i) data->songs[i].playable = c.playable[i];
    data->songs[0].audio = c.what == std::string("song 0 without audio") ? nullptr : audio0;
    PlayerPrefsController::setMusicPlay(-1);
    loadScene(scenes::kBootScene);
    seconds(3.1);
    EXPECT_TRUE(sceneLoaded(c.expectedScene));
    EXPECT_EQ(PlayerPrefsController::MusicPlay(), c.expectedSong);
    EXPECT_EQ(world.settings().getString("typeSong1"), "Ad");  // seeded all the same
  }
}

TEST_F(BootTest, AnEmptyCatalogueStillMarksTheStartAndMovesOn) {
  data->songs.clear();
  world.settings().setInt("landau", 1);
  loadScene(scenes::kBootScene);
  seconds(3.1);
  EXPECT_TRUE(sceneLoaded(scenes::kListSongScene));
  EXPECT_EQ(world.settings().getInt("firtApp"), 1);
  EXPECT_FALSE(world.settings().hasKey("typeSong0"));
}

TEST_F(BootTest, ASplashHoldsStillWhileTimeIsFrozen) {
  loadScene(scenes::kBootScene);
  world.time().setTimeScale(0.0f);
  seconds(5.0);
  EXPECT_TRUE(sceneLoaded(scenes::kBootScene));
  world.time().setTimeScale(1.0f);
  seconds(3.1);
  EXPECT_TRUE(sceneLoaded(kRunScene));
}

using ExitTest = MenuTest;

TEST_F(ExitTest, ShowsALoadedInterstitialAndQuitsThreeSecondsLaterWithOrWithoutIt) {
  struct Case {
    const char* what;
    bool ads;
    double waitBefore;  // seconds the ad service had to load
    int shows;
  };
  for (const Case& c : {Case{"loaded", true, 1.5, 1}, Case{"not loaded yet", true, 0.2, 0},
                        Case{"no ad service", false, 0.0, 0}}) {
    SCOPED_TRACE(c.what);
    if (c.ads) installAds();
    platform().quitRequested = false;
    loadScene(scenes::kListSongScene);
    seconds(c.waitBefore);
    tap("QuitGame");  // the song list's exit control
    frames(2);        // the load at the end of a frame, the scene's start in the next
    ASSERT_TRUE(sceneLoaded(scenes::kExitScene));
    EXPECT_EQ(network ? network->counts().shows : 0, c.shows);
    if (c.shows) {
      EXPECT_EQ(network->shownAd()->format, ads::AdFormat::Interstitial);
    }
    seconds(2.9);
    EXPECT_FALSE(platform().quitRequested);
    seconds(0.15);
    EXPECT_TRUE(platform().quitRequested);  // without waiting for the ad to close
    if (AdmodController* ads = world.appServices().find<AdmodController>())
      world.destroy(ads->object());
    network.reset();
    world.beforeFrame = nullptr;
    frames(1);
  }
}

}  // namespace
