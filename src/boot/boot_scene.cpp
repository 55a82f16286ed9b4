// The boot scene (build index 0): the splash, a spinning record in a beating glow over the
// game's name and a loading hint, and the Loadding controller that leaves it after three seconds.
#include "boot/boot_scene.h"

#include <cmath>
#include <memory>

#include "art/art.h"
#include "art/palette.h"
#include "art/ui_parts.h"
#include "boot/loadding.h"
#include "catalogue/sound_manager.h"
#include "engine/camera.h"
#include "engine/ui_animator.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "widgets/ball_ui.h"
#include "widgets/ballon_head.h"

namespace scenes {

using engine::Color;
using engine::SceneObject;
using engine::vec2;
using engine::World;
using SpritePtr = std::shared_ptr<engine::Sprite>;

namespace {

// The default initialisers do the drawing, so constructing one BootArt makes all four sprites.
struct BootArt {
  SpritePtr background = engine::Sprite::fromTexture(
      "bootBackground", art::gradient("bootBackground", palette::kNight, palette::kDusk));
  SpritePtr glow = art::glow("bootGlow", palette::kAccent.withAlpha(0.8f), 256);
  SpritePtr disc = art::vinylDisc("bootDisc", palette::kAccent, 256);
  SpritePtr spinner = art::arcRing("bootSpinner", Color::white(), 96, 0.16f, 270.0f);
};

// The art is made on the first call, not at program start, and kept for later builds of the scene.
const BootArt& bootArt() {
  static const BootArt look;
  return look;
}

}  // namespace

void buildBootScene(World& w) {
  const BootArt& look = bootArt();
  SceneObject& canvasObject = screenCanvas(w, palette::kNight, look.background, false);

  // A record spinning in a glow that beats a little faster than once a second.
  SceneObject& glow =
      picture(w, "Glow", canvasObject, {0.5f, 0.5f}, {0, 260}, {900, 900}, look.glow);
  auto& beat = glow.addComponent<engine::UiAnimator>();
  // The factor is two pi, so the scale runs from 1 up to 1.08 at t = 0.25, down to 0.92 at 0.75
  // and back to 1 at t = 1, and a repeat joins without a jump. The lambda refers to the glow
  // object itself, which also carries the animator, not to a local of this function.
  beat.addState({"pulse", 0.8f, true,
                 [&glow](float t) {
                   float scale = 1.0f + 0.08f * std::sin(t * 6.2831853f);
                   glow.setLocalScale({scale, scale, 1.0f});
                 },
                 ""});
  picture(w, "Disc", canvasObject, {0.5f, 0.5f}, {0, 260}, {520, 520}, look.disc)
      .addComponent<BallonHead>();

  label(w, "Title", canvasObject, {0, -170}, {1040, 200}, "PULSE RUN", 150);
  label(w, "Tagline", canvasObject, {0, -300}, {900, 70}, "Run to the beat", 48, false)
      .setColor(palette::kLavender);

  SceneObject& spinner =
      picture(w, "Spinner", canvasObject, {0.5f, 0.0f}, {0, 330}, {96, 96}, look.spinner);
  spinner.addComponent<BallUi>().speed = -4.0f;
  engine::Text& hint =
      label(w, "LoadingHint", canvasObject, {0, 0}, {900, 60}, "Loading songs...", 40, false);
  // The hint takes the spinner's anchor in place of the one label gave it, so the two stay 110
  // units apart whatever the canvas height.
  auto* hintRect = hint.object().getComponent<engine::UiRect>();
  hintRect->setAnchor({0.5f, 0.0f});
  hintRect->setAnchoredPosition({0, 220});
  hint.setColor(palette::kLavender);

  // Loadding reads this pointer only after its wait and copes with a null one: it then opens the
  // song list without storing unlock types.
  w.createObject("Loadding").addComponent<Loadding>().musicPlayer =
      w.appServices().find<SoundManager>();
}

}  // namespace scenes
