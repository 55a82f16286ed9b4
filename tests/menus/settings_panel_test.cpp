// The settings panel over the song list: every row by its buttons and by the keys, each value
// stored under its own key and applied at once, the window's rows through the display controls,
// and the back key closing the panel instead of leaving the game.
#include <gtest/gtest.h>

#include "catalogue/player_prefs_controller.h"
#include "engine/app_services.h"
#include "engine/display_controls.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "game/scene_indices.h"
#include "menu_fixture.h"
#include "widgets/settings_panel.h"

namespace {

// Keeps whatever it is told in public fields, so a test can check that a choice reached the
// display as well as the store. It starts windowed and on Vsync.
class FakeDisplay : public engine::DisplayControls {
 public:
  bool fullscreen() const override { return fullscreen_; }
  void setFullscreen(bool on) override { fullscreen_ = on; }
  engine::FramePacing framePacing() const override { return pacing_; }
  void setFramePacing(engine::FramePacing pacing) override { pacing_ = pacing; }

  bool fullscreen_ = false;
  engine::FramePacing pacing_ = engine::FramePacing::Vsync;
};

class SettingsPanelTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // Provided before the list scene loads and the panel opens, so the display controls are there
    // when either looks for them.
    world.appServices().provide<engine::DisplayControls>(display);
    world.scenes().registerScene(
        {scenes::kCalibrationScene, scenes::kCalibrationSceneName, [](engine::World&) {}});
    loadScene(scenes::kListSongScene);
    tap("btnSettingsClick");
    frames(1);
  }
  void TearDown() override {
    // The display is a member of this class and is destroyed before the base's world, so the world
    // must let go of it first.
    world.appServices().withdraw<engine::DisplayControls>(display);
    MenuTest::TearDown();
  }

  SettingsPanel& panel() {
    engine::SceneObject* found = world.findByName("SettingsPanel");
    EXPECT_NE(found, nullptr);
    return *found->getComponent<SettingsPanel>();
  }
  // One press of `key`: held for one frame, as the session holds it.
  void press(engine::Key key) {
    // The release is set without a step, so a press costs exactly one frame and the key reads as
    // up from the next frame stepped.
    world.input().setKey(key, true);
    frames(1);
    world.input().setKey(key, false);
  }
  bool fpsShown() {
    // A missing plate counts as hidden, the same as an inactive one.
    const engine::SceneObject* plate = world.findByName("fpsPlate");
    return plate && plate->activeSelf();
  }

  FakeDisplay display;
};

// Volumes move in tens from 100: two taps down give 80. The offset adds up across its buttons: 10
// + 1 - 1 + 1 = 11.
TEST_F(SettingsPanelTest, ButtonsStoreEachValueAndApplyItAtOnce) {
  ASSERT_TRUE(panel().isOpen());
  tap("btnMusicVolumeDownClick");
  tap("btnMusicVolumeDownClick");
  tap("btnEffectsVolumeDownClick");
  EXPECT_EQ(PlayerPrefsController::musicVolume(), 80);
  EXPECT_EQ(PlayerPrefsController::effectsVolume(), 90);
  tap("btnEffectsVolumeUpClick");
  tap("btnEffectsVolumeUpClick");  // no further than full
  EXPECT_EQ(PlayerPrefsController::effectsVolume(), 100);

  tap("btnAudioOffsetPlus10Click");
  tap("btnAudioOffsetPlus1Click");
  tap("btnAudioOffsetMinus1Click");
  tap("btnAudioOffsetPlus1Click");
  EXPECT_EQ(PlayerPrefsController::audioOffsetMs(), 11);
  // Sixty steps of ten from 11 would reach -589 if nothing held them, so the value has to stop at
  // the negative limit.
  for (int i = 0; i < 60; ++i) tap("btnAudioOffsetMinus10Click");
  EXPECT_EQ(PlayerPrefsController::audioOffsetMs(), -PlayerPrefsController::kMaxAudioOffsetMs);
  tap("btnRESETOFFSETClick");
  EXPECT_EQ(PlayerPrefsController::audioOffsetMs(), 0);

  EXPECT_FALSE(PlayerPrefsController::preciseSync()) << "classic until one is chosen";
  tap("btnSyncModeClick");
  EXPECT_EQ(world.settings().getString(prefs_key::kSyncRule), "precise");

  tap("btnFullscreenClick");
  EXPECT_TRUE(display.fullscreen_);
  EXPECT_TRUE(PlayerPrefsController::fullscreen());

  ASSERT_TRUE(fpsShown());
  tap("btnFpsCounterClick");
  EXPECT_FALSE(fpsShown()) << "the song list's counter goes at once";
  EXPECT_FALSE(PlayerPrefsController::showFps());

  tap("btnCALIBRATEClick");
  frames(1);
  EXPECT_TRUE(sceneLoaded(scenes::kCalibrationScene));
}

// The focus is carried from one step to the next, so the order of the presses matters. Counting
// from 0, music volume is row 0, the offset 2, its actions 3, fullscreen 5 and frame pacing 6.
TEST_F(SettingsPanelTest, KeysMoveTheFocusAndChangeTheFocusedRow) {
  using engine::FramePacing;
  using engine::Key;
  EXPECT_EQ(panel().rows().at(static_cast<std::size_t>(panel().focusedRow())).name, "MusicVolume");
  press(Key::Left);
  EXPECT_EQ(PlayerPrefsController::musicVolume(), 90);
  press(Key::Down);
  press(Key::Down);  // the offset
  press(Key::Right);
  press(Key::Right);
  EXPECT_EQ(PlayerPrefsController::audioOffsetMs(), 2);

  // Right goes through the four other choices and wraps from Uncapped to Vsync; Left wraps back
  // the other way, and Enter steps forward as Right does. Display and store are both checked after
  // each press, so neither can lag behind the other.
  const struct {
    Key key;
    FramePacing pacing;
  } frameRate[] = {{Key::Right, FramePacing::Cap30},  {Key::Right, FramePacing::Cap60},
                   {Key::Right, FramePacing::Cap120}, {Key::Right, FramePacing::Uncapped},
                   {Key::Right, FramePacing::Vsync},  {Key::Left, FramePacing::Uncapped},
                   {Key::Enter, FramePacing::Vsync}};
  for (int i = 0; i < 4; ++i) press(Key::Down);
  ASSERT_EQ(panel().rows().at(static_cast<std::size_t>(panel().focusedRow())).name, "FramePacing");
  for (const auto& step : frameRate) {
    press(step.key);
    EXPECT_EQ(display.pacing_, step.pacing);
    EXPECT_EQ(PlayerPrefsController::framePacing(), step.pacing);
  }

  press(Key::Up);
  press(Key::Enter);  // fullscreen
  EXPECT_TRUE(display.fullscreen_);
  press(Key::Up);
  press(Key::Up);
  press(Key::Enter);  // the offset's actions: reset
  EXPECT_EQ(PlayerPrefsController::audioOffsetMs(), 0);

  // From row 3 three presses reach row 0, and the fourth goes past the top to the last row.
  press(Key::Up);
  press(Key::Up);
  press(Key::Up);
  press(Key::Up);  // wraps round to BACK
  EXPECT_EQ(panel().rows().at(static_cast<std::size_t>(panel().focusedRow())).name, "SettingsBack");
  press(Key::Enter);
  EXPECT_FALSE(panel().isOpen());
}

// The press that closes the panel must not also reach the list behind it in the same frame, which
// would quit the game.
TEST_F(SettingsPanelTest, BackClosesThePanelAndOnlyTheNextOneLeavesTheGame) {
  press(engine::Key::Back);
  EXPECT_FALSE(panel().isOpen());
  EXPECT_FALSE(platform().quitRequested);
  press(engine::Key::Back);
  EXPECT_TRUE(platform().quitRequested);
}

TEST_F(SettingsPanelTest, AStoredChoiceTheGameDoesNotKnowReadsAsTheDefault) {
  // Written straight to the store, past the setters, as a damaged or hand-edited one might hold
  // them. The second differs from the valid "precise" in case alone, so the match has to be exact.
  world.settings().setString(prefs_key::kFramePacing, "fast");
  world.settings().setString(prefs_key::kSyncRule, "PRECISE");
  EXPECT_EQ(PlayerPrefsController::framePacing(), engine::FramePacing::Vsync);
  EXPECT_FALSE(PlayerPrefsController::preciseSync());
}

}  // namespace
