// The run scene: the head-up display (the score, the star meter that fills toward
// fever, the floating popup, the parent of the flying stars, the fever caption) with its
// controller, and the tap-to-play panel.
#include "art/art.h"
#include "art/object_parts.h"
#include "art/palette.h"
#include "art/ui_parts.h"
#include "engine/ui_animator.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "run/hud/ui_gameplay_controller.h"
#include "run/run_scene_parts.h"

namespace scenes {

using engine::Color;
using engine::SceneObject;
using engine::World;

namespace {

using SpritePtr = std::shared_ptr<engine::Sprite>;

// The head-up display's sprites, painted once per process. The meter is painted at a quarter of
// its shown size and stretched.
struct HudArt {
  SpritePtr meterFrame = art::shadowedPanel("meterFrame", palette::kNight.withAlpha(0.75f), 154, 16,
                                            6.0f, palette::kPanelEdge.withAlpha(0.8f), 1.0f, 2.0f);
  SpritePtr meterFill = art::roundedRect("meterFill", Color::white(), 147, 9, 4.5f);
  SpritePtr meterStar = art::starIcon("meterStar", palette::kStar, 96, palette::kGoldLight);
  SpritePtr feverGlow = art::glow("starFeverGlow", palette::kFever.withAlpha(0.7f), 128);
  SpritePtr tapShade = art::sprite("tapShade", palette::kShade.withAlpha(0.25f), 4, 4);
  SpritePtr tapPlate =
      art::shadowedPanel("tapPlate", palette::kAccent, 240, 46, 18.0f, Color::clear(), 0.0f, 4.0f);
};

const HudArt& hudArt() {
  static const HudArt look;
  return look;
}

// The score pops a little each time it changes.
engine::Text& buildScore(World& w, SceneObject& hudRoot) {
  SceneObject& scoreObject =
      uiElement(w, "txtScore1", hudRoot, {0.5f, 1.0f}, {0.0f, -140.0f}, {400, 120});
  auto& scoreText = scoreObject.addComponent<engine::Text>("0", 96);
  scoreText.bold = true;
  animatorWith(scoreObject, "score_anim", 0.25f, [&scoreObject](float t) {
    float s = 1.0f + 0.25f * (1.0f - t);
    scoreObject.setLocalScale({s, s, 1.0f});
  });
  return scoreText;
}

struct StarMeter {
  engine::Image& fill;
  SceneObject& star;  // where collected stars fly to
  engine::ParticleEffect& burst;
  SceneObject& feverShown;  // the glow while the meter drains in fever
};

StarMeter buildStarMeter(World& w, SceneObject& hudRoot) {
  SceneObject& meter = uiElement(w, "meter", hudRoot, {0.5f, 1.0f}, {0.0f, -260.0f}, {600, 48});
  const HudArt& look = hudArt();
  meter.addComponent<engine::Image>(look.meterFrame);
  animatorWith(meter, "feverFollowBeat", 0.2f);
  SceneObject& fill = uiElement(w, "imgFill", meter, {0.5f, 0.5f}, {0, 0}, {588, 36});
  auto& fillImage = fill.addComponent<engine::Image>(look.meterFill);
  fillImage.type = engine::ImageType::Filled;
  fillImage.setFillAmount(0.0f);
  animatorWith(fill, "pulse", 0.3f).setEnabled(false);
  SceneObject& meterStar = uiElement(w, "starFever", meter, {1.0f, 0.5f}, {20, 0}, {90, 90});
  meterStar.addComponent<engine::Image>(look.meterStar);
  animatorWith(meterStar, "starFever", 0.3f);
  engine::ParticleEffect& burst = effect(w, "meterBurst", &meterStar, palette::kStar, 12);
  SceneObject& feverShown = uiElement(w, "starFeverGlow", meter, {0.5f, 0.5f}, {0, 0}, {620, 60});
  feverShown.addComponent<engine::Image>(look.feverGlow).setRaycastTarget(false);
  feverShown.setActive(false);
  return {fillImage, meterStar, burst, feverShown};
}

struct PointPopup {
  SceneObject& popup;
  engine::Text& text;
};

// "Perfect!", "Good!" and combo counts float up where they happen, fade and are gone: nothing
// of them is left to show under a panel that opens later.
PointPopup buildPointPopup(World& w, SceneObject& canvas) {
  SceneObject& popup = uiElement(w, "txtDiem", canvas, {0, 0}, {0, 0}, {400, 100});
  SceneObject& label = uiElement(w, "label", popup, {0.5f, 0.5f}, {0, 0}, {400, 100});
  auto& text = label.addComponent<engine::Text>("", 64);
  text.bold = true;
  animatorWith(popup, "thongbao", 0.6f, [&popup, &label, &text](float t) {
    label.getComponent<engine::UiRect>()->setAnchoredPosition({0.0f, 90.0f * t});
    text.setColor(text.color().withAlpha(t < 0.6f ? 1.0f : (1.0f - t) / 0.4f));
    if (t >= 1.0f) popup.setActive(false);
  });
  popup.setActive(false);
  return {popup, text};
}

SceneObject& buildFeverCaption(World& w, SceneObject& hudRoot) {
  SceneObject& feverCaption =
      uiElement(w, "feverTxt", hudRoot, {0.5f, 0.5f}, {0.0f, 300.0f}, {700, 160});
  feverCaption.addComponent<engine::Text>("FEVER!", 120).bold = true;
  auto& captionAnim = animatorWith(feverCaption, "show", 0.5f);
  captionAnim.addState({"change", 0.5f, false, {}, ""});
  captionAnim.addTransition(engine::UiAnimator::kAnyState, "change", "change");
  feverCaption.setActive(false);
  return feverCaption;
}

}  // namespace

RunHud buildHud(World& w, SceneObject& canvas) {
  // The whole screen, so the score and the meter keep to its top whatever its shape.
  SceneObject& hudRoot = uiElement(w, "HUD", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  hudRoot.getComponent<engine::UiRect>()->stretchToParent();
  engine::Text& score = buildScore(w, hudRoot);
  StarMeter meter = buildStarMeter(w, hudRoot);
  PointPopup popup = buildPointPopup(w, canvas);
  SceneObject& flyingStars = uiElement(w, "posDiem", canvas, {0, 0}, {0, 0}, {0, 0});
  SceneObject& feverCaption = buildFeverCaption(w, hudRoot);

  auto& hud = w.createObject("UIGamePlayController").addComponent<UIGamePlayController>();
  hud.scoreText = &score;
  hud.meterFill = &meter.fill;
  hud.feverGlow = &meter.feverShown;
  return {hud,        hudRoot,     popup.popup, popup.text,
          meter.star, meter.burst, flyingStars, feverCaption};
}

// The intro flight shows it when the character lands; the tap starts the run and hides it.
SceneObject& buildTapToPlay(World& w, SceneObject& canvas, UIGamePlayController& hud) {
  // The dim shade and the tap cover the whole screen, landscape too.
  SceneObject& panelClick = uiElement(w, "PanelClick", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  panelClick.getComponent<engine::UiRect>()->stretchToParent();
  panelClick.addComponent<engine::Image>(hudArt().tapShade);
  auto& tap = panelClick.addComponent<engine::Button>();
  tap.onClick.add("CLickToPlay", [&hud] { hud.CLickToPlay(); });
  tap.onClick.add("hidePanel", [&panelClick] { panelClick.setActive(false); });
  SceneObject& plate =
      uiElement(w, "tapText", panelClick, {0.5f, 0.5f}, {0.0f, -600.0f}, {900, 170});
  plate.addComponent<engine::Image>(hudArt().tapPlate).setRaycastTarget(false);
  label(w, "caption", plate, {0, 4}, {900, 120}, "TAP TO PLAY", 80);
  return panelClick;
}

}  // namespace scenes
