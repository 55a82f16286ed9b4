// The run scene: the pause button in the head-up display's top-left corner, above the score's
// line and far from where a thumb steers, the pause screen (Resume, Retry, Settings, Home on a
// card over the still run) and the count-in that follows Resume.
#include "art/art.h"
#include "art/palette.h"
#include "art/ui_parts.h"
#include "engine/scene_object.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "run/flow/pause_menu.h"
#include "run/flow/result_flow.h"
#include "run/hud/ui_gameplay_controller.h"
#include "run/run_scene_parts.h"
#include "run/track/control_music.h"
#include "widgets/buttons.h"
#include "widgets/settings_panel.h"

namespace scenes {

using engine::Color;
using engine::SceneObject;
using engine::World;

namespace {

using SpritePtr = std::shared_ptr<engine::Sprite>;

// Painted once per process, at half or a quarter of the shown size and stretched.
struct PauseArt {
  SpritePtr pauseIcon = art::roundIcon("pauseIcon", palette::kPanelDeep.withAlpha(0.8f),
                                       Color::white(), 128, art::IconMark::Pause);
  SpritePtr shade = art::sprite("pauseShade", palette::kShade.withAlpha(0.7f), 4, 4);
  SpritePtr card = art::shadowedPanel("pauseCard", palette::kPanel.withAlpha(0.97f), 200, 290, 7.0f,
                                      palette::kPanelEdge, 1.2f, 6.0f);
  SpritePtr resume = art::buttonFace("btnResume", palette::kGo, 300, 70);
  SpritePtr retry = art::buttonFace("btnPauseRetry", palette::kAccent, 300, 70);
  SpritePtr plain = art::buttonFace("btnPausePlain", palette::kPanelEdge, 300, 70);
};

const PauseArt& pauseArt() {
  static const PauseArt look;
  return look;
}

SceneObject& buildPauseScreen(World& w, SceneObject& canvas, PauseMenu& menu,
                              SoundManager* clickPlayer) {
  const PauseArt& look = pauseArt();
  SceneObject& panel = uiElement(w, "panelPause", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  panel.getComponent<engine::UiRect>()->stretchToParent();
  panel.addComponent<engine::Image>(look.shade);
  SceneObject& card = uiElement(w, "card", panel, {0.5f, 0.5f}, {0, 40}, {800, 1160});
  card.addComponent<engine::Image>(look.card);
  label(w, "title", card, {0, 430}, {700, 140}, "PAUSED", 110);
  const engine::vec2 size{600, 150};
  button(w, clickPlayer, "btnResume", card, {0.5f, 0.5f}, {0, 210}, size, look.resume, "RESUME",
         "btnResumeClick", [&menu] { menu.btnResumeClick(); });
  button(w, clickPlayer, "btnPauseRetry", card, {0.5f, 0.5f}, {0, 20}, size, look.retry, "RETRY",
         "btnPauseRetryClick", [&menu] { menu.btnPauseRetryClick(); });
  button(w, clickPlayer, "btnPauseSettings", card, {0.5f, 0.5f}, {0, -170}, size, look.plain,
         "SETTINGS", "btnPauseSettingsClick", [&menu] { menu.btnPauseSettingsClick(); });
  button(w, clickPlayer, "btnPauseHome", card, {0.5f, 0.5f}, {0, -360}, size, look.plain, "HOME",
         "btnPauseHomeClick", [&menu] { menu.btnPauseHomeClick(); });
  panel.setActive(false);
  return panel;
}

}  // namespace

PauseMenu& buildPauseMenu(World& w, SceneObject& canvas, const PauseLinks& links) {
  auto& menu = links.hud.controller.object().addComponent<PauseMenu>();
  menu.controller = &links.controller;
  menu.beatTrack = &links.beatTrack;
  menu.resultPanel = links.flow.resultPanel;

  engine::Button& pause =
      captionedButton(w, links.clickPlayer, "btnPause", links.hud.root, {0.0f, 1.0f},
                      {100.0f, -110.0f}, {130, 130}, pauseArt().pauseIcon, "");
  pause.onClick.add("btnPauseClick", [&menu] { menu.btnPauseClick(); });
  menu.pauseButton = &pause.object();

  // The count-in stands where the eye is during the run: over the track ahead.
  SceneObject& count = uiElement(w, "countIn", canvas, {0.5f, 0.5f}, {0, 200}, {600, 400});
  auto& countText = count.addComponent<engine::Text>("3", 320);
  countText.bold = true;
  count.setActive(false);
  menu.countIn = &countText;

  menu.overlay = &buildPauseScreen(w, canvas, menu, links.clickPlayer);
  // Over the pause screen, and stepping after it. An offset changed here moves the run at once.
  ControlMusic* beatTrack = &links.beatTrack;
  SettingsPanel& settings = buildSettingsPanel(
      w, canvas,
      {.clickPlayer = links.clickPlayer,
       .onCalibrate = {},
       .onFpsCounterChanged = {},
       .onOffsetChanged =
           [beatTrack](int milliseconds) { beatTrack->setAudioOffset(milliseconds / 1000.0); },
       .onClosed = {}});
  menu.openSettings = [&settings] { settings.open(); };
  menu.settingsOpen = [&settings] { return settings.isOpen(); };
  return menu;
}

}  // namespace scenes
