// The exit scene (build index 3): a thank-you screen with a beating heart, and the
// ThankyouController that shows an interstitial and quits.
#include "exit/exit_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "art/art.h"
#include "art/palette.h"
#include "art/ui_parts.h"
#include "engine/camera.h"
#include "engine/ui_animator.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "exit/thankyou_controller.h"
#include "services/admod_controller.h"
#include "widgets/ballon_head.h"

namespace scenes {

using engine::Color;
using engine::SceneObject;
using engine::vec2;
using engine::World;
using SpritePtr = std::shared_ptr<engine::Sprite>;

namespace {

struct ExitArt {
  SpritePtr background = engine::Sprite::fromTexture(
      "exitBackground",
      art::gradient("exitBackground", palette::kNight, Color::rgba8(120, 30, 90)));
  SpritePtr heart = art::heartIcon("exitHeart", palette::kLike, 256, true);
  SpritePtr glow = art::glow("exitGlow", palette::kAccent.withAlpha(0.67f), 256);
  SpritePtr disc = art::vinylDisc("exitDisc", palette::kGold, 160);
};

// The art is made on the first call and kept until the process ends, so building the scene again
// reuses the same sprites.
const ExitArt& exitArt() {
  static const ExitArt look;
  return look;
}

}  // namespace

void buildExitScene(World& w) {
  const ExitArt& look = exitArt();
  SceneObject& canvasObject = screenCanvas(w, palette::kNight, look.background, false);

  // Glow and heart share an anchor and offset, so the 760-unit glow reaches 200 units past the
  // 360-unit heart on each side. Only the heart is scaled by the beat.
  picture(w, "Glow", canvasObject, {0.5f, 0.5f}, {0, 380}, {760, 760}, look.glow);
  SceneObject& heart =
      picture(w, "Heart", canvasObject, {0.5f, 0.5f}, {0, 380}, {360, 360}, look.heart);
  auto& beat = heart.addComponent<engine::UiAnimator>();
  beat.addState({"pulse", 0.6f, true,
                 [&heart](float t) {
                   // One unit of t is a full turn of the sine. The scale rises from 1.0 to 1.1 at
                   // t = 0.25 and is back at 1.0 by 0.5; max() flattens the negative half, so the
                   // heart rests until t = 1.
                   float scale = 1.0f + 0.1f * std::max(0.0f, std::sin(t * 6.2831853f));
                   heart.setLocalScale({scale, scale, 1.0f});
                 },
                 ""});

  label(w, "Title", canvasObject, {0, 20}, {1040, 180}, "THANK YOU", 140);
  label(w, "Subtitle", canvasObject, {0, -120}, {1000, 70}, "for playing PULSE RUN", 52, false);
  label(w, "Farewell", canvasObject, {0, -210}, {1000, 60}, "See you on the next beat!", 44, false)
      .setColor(palette::kLavender);
  // Anchored to the canvas's bottom edge, unlike the heart, so its height above that edge does not
  // depend on the canvas height.
  picture(w, "Disc", canvasObject, {0.5f, 0.0f}, {0, 300}, {160, 160}, look.disc)
      .addComponent<BallonHead>();

  // Setting adService after attaching is early enough: onStart, which reads it, runs only in a
  // step's start phase.
  w.createObject("ThankyouController").addComponent<ThankyouController>().adService =
      w.appServices().find<AdmodController>();
}

}  // namespace scenes
