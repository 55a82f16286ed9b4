/*
 * Plays the opening flight: the ball's path, spin and growth run side by side with the glides of
 * camera and character, and the end of the character's glide hands over to the first panel.
 */
#include "run/flow/ball.h"

#include "engine/scene_object.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "run/controller/control_main.h"
#include "services/send_event_firebase.h"

void Ball::onStart() {
  if (auto* path = object().getComponent<engine::PathTween>()) path->play();
  auto& tweens = world().tweens();
  if (camera) tweens.moveZ(*camera, -12.5f, 1.9f).ease(engine::Ease::OutSine);
  if (character)
    tweens.moveZ(*character, 0.0f, 2.0f).ease(engine::Ease::Linear).onComplete([this] { land(); });
  tweens.rotate(object(), {0.0f, 0.0f, -360.0f}, 1.0f, engine::RotateMode::FullTurn)
      .relative()
      .ease(engine::Ease::Linear)
      .loops(-1, engine::LoopType::Restart);
  // One second of delay and one of growth end together with the character's 2 s glide.
  tweens.scale(object(), 2.4f, 1.0f).delay(1.0f);
}

void Ball::land() {
  SendEventFirebase::sendEvent1Param("tutorial_start", "start music", "success");
  if (controller) {
    controller->OnAnimationFinished("idle");
    if (controller->startDecoration) controller->startDecoration->setActive(true);
  }
  // Only one panel opens; tap to play is the fallback when no how-to-play panel is set.
  if (howToPlay)
    howToPlay->setActive(true);
  else if (tapToPlay)
    tapToPlay->setActive(true);
  if (title) title->setActive(false);
  object().setActive(false);
}
