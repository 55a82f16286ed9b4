// The song list scene: the header over the list. The game's name, the selected song's
// title and its three rank stars, the centre play button in its spinning arc, the exit button,
// SYNC (the audio calibration) and ADD (the folder browser).
#include <string>

#include "art/ui_parts.h"
#include "engine/scene_manager.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "game/scene_indices.h"
#include "song_list/list_song_parts.h"
#include "song_list/quit_game_ui.h"
#include "widgets/ballon_head.h"
#include "widgets/btn_click_play_sound.h"
#include "widgets/buttons.h"

namespace scenes {

using engine::Color;
using engine::SceneObject;
using engine::World;

namespace {

constexpr float kHeaderHeight = 620.0f;

std::array<engine::Image*, 3> buildTopStars(World& w, SceneObject& header, const ListArt& look) {
  std::array<engine::Image*, 3> stars{};
  for (int i = 0; i < 3; ++i)
    stars[static_cast<std::size_t>(i)] =
        imageElement(w, "rankUiTop" + std::to_string(i), header,
                     {-130.0f + 130.0f * static_cast<float>(i), 45.0f}, {110, 110}, look.topNoStar)
            .getComponent<engine::Image>();
  return stars;
}

engine::Button& buildCentrePlay(World& w, SceneObject& header, const ListArt& look,
                                SoundManager* clickPlayer) {
  SceneObject& ring = imageElement(w, "centreRing", header, {0, -140}, {300, 300}, look.centreRing);
  ring.getComponent<engine::Image>()->setRaycastTarget(false);
  ring.addComponent<BallonHead>();
  return feedbackImageButton(w, clickPlayer, "btnCenter", header, {0, -140}, {230, 230},
                             look.centrePlay);
}

// Top right: leaves for the exit scene.
void buildQuitButton(World& w, SceneObject& header, const ListArt& look,
                     SoundManager* clickPlayer) {
  SceneObject& quitButton = uiElement(w, "btnQuit", header, {1.0f, 1.0f}, {-75, -75}, {90, 90});
  quitButton.addComponent<engine::Image>(look.quit);
  auto& quit = quitButton.addComponent<QuitGameUI>();
  quitButton.addComponent<engine::Button>().onClick.add("QuitGame", [&quit] { quit.QuitGame(); });
  quitButton.addComponent<BtnClickPlaySound>(clickPlayer);
}

// Under it: the audio calibration ("SYNC").
void buildSyncButton(World& w, SceneObject& header, const ListArt& look,
                     SoundManager* clickPlayer) {
  buttonWithCaption(w, clickPlayer, "btnSync", header, {1.0f, 1.0f}, {-75, -185}, {130, 72},
                    look.policyButton, "SYNC", 30, "btnSyncClick",
                    [&w] { w.scenes().loadScene(scenes::kCalibrationScene); });
}

// Top left, under the frame rate: the settings; the scene binds what it opens.
engine::Button& buildSettingsButton(World& w, SceneObject& header, const ListArt& look,
                                    SoundManager* clickPlayer) {
  return captionedButton(w, clickPlayer, "btnSettings", header, {0.0f, 1.0f}, {115, -100},
                         {190, 72}, look.policyButton, "SETTINGS");
}

// Under it, opposite SYNC: opens the folder browser (bound with it).
engine::Button& buildAddButton(World& w, SceneObject& header, const ListArt& look,
                               SoundManager* clickPlayer) {
  return captionedButton(w, clickPlayer, "btnAdd", header, {0.0f, 1.0f}, {85, -185}, {130, 72},
                         look.policyButton, "ADD");
}

}  // namespace

ListHeader buildHeader(World& w, SceneObject& canvas, const ListArt& look,
                       SoundManager* clickPlayer) {
  SceneObject& header = uiElement(w, "Header", canvas, {0.5f, 1.0f}, {0, -kHeaderHeight * 0.5f},
                                  {1080, kHeaderHeight});
  header.addComponent<engine::Image>(look.header);
  uiElement(w, "edge", header, {0.5f, 0.0f}, {0, 2}, {1080, 4})
      .addComponent<engine::Image>(look.headerEdge)
      .setRaycastTarget(false);
  textElement(w, "GameTitle", header, {0, 235}, {600, 70}, "PULSE RUN", 56, kListPink);
  engine::Text& title =
      textElement(w, "txtShowNameSong", header, {0, 145}, {1000, 100}, "", 76, Color::white());
  std::array<engine::Image*, 3> topStars = buildTopStars(w, header, look);
  engine::Button& centre = buildCentrePlay(w, header, look, clickPlayer);
  buildQuitButton(w, header, look, clickPlayer);
  buildSyncButton(w, header, look, clickPlayer);
  engine::Button& settings = buildSettingsButton(w, header, look, clickPlayer);
  engine::Button& add = buildAddButton(w, header, look, clickPlayer);
  return {title, topStars, centre, settings, add};
}

}  // namespace scenes
