/*
 * Drives one dancer of the crowd: bus events switch its animation, while the judging calls
 * EnemyDie, EatItem or Fall when the character touches it. The first two share knockAway, and only
 * EnemyDie also scores.
 */
#include "run/crowd/enemy.h"

#include "engine/game_events.h"
#include "engine/scene_object.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "run/base/event_dispatcher.h"
#include "run/hud/ui_gameplay_controller.h"
#include "run/track/spawn_object.h"

void Enemy::onStart() {
  // Once in the dancer's life: a dancer never shown in a run never hears the bus.
  renderer_ = object().getComponent<engine::MeshRenderer>();
  if (renderer_ && trackBuilder && !trackBuilder->shirtTextures.empty())
    renderer_->material().mainTexture = trackBuilder->shirtTexture();
  animation_ = object().getComponent<engine::AnimationPlayer>();
  // The bus has to be set before the start, as it is used without a check.
  bus->RegisterListener(
      EventID::OnChangeAnimDance,
      {this, "ChangeDance", [this](const Observer::EventParam&) { ChangeDance(); }});
  bus->RegisterListener(EventID::OnChangeAnimRun,
                        {this, "ChangeRun", [this](const Observer::EventParam&) { ChangeRun(); }});
  bus->RegisterListener(
      EventID::OnChangeAnimIdle,
      {this, "ChangeIdle", [this](const Observer::EventParam&) { ChangeIdle(); }});
}

void Enemy::knockAway() {
  const engine::vec3 at = object().position();
  trackBuilder->SpawnFxVacham({at.x, at.y + 0.2f, at.z + 3.0f});
  if (animation_) animation_->play("Fall2");
  const float dx = random().range(-10.0f, 10.0f);
  const float dy = random().range(3.0f, 10.0f);
  // Sideways and height are random, forward is fixed: from (1, 0, 50) with 4 and 6 drawn, the
  // dancer flies to (5, 6, 55).
  const engine::vec3 flyTo = at + engine::vec3(dx, dy, 5.0f);
  if (dangerRing) dangerRing->setActive(false);
  world().tweens().move(object(), flyTo, 0.6f);
}

void Enemy::EnemyDie() {
  knockAway();
  // Read before addFeverCombo, so the report and the popup show the combo as it stood before this
  // hit was added.
  const int combo = hud->feverCombo();
  events().report("combo", {{"n", engine::event::integer(combo)}});
  // The popup stands at the character, which steers sideways, not at the runner on the centre line.
  const engine::vec3 at = character ? character->position() : object().position();
  trackBuilder->PointFly("Combo x" + std::to_string(combo), at, 2);
  hud->addFeverCombo();
  hud->ScorePlus(1);
}

// The shield's hit: knocked away without combo or points.
void Enemy::EatItem() {
  knockAway();
}

void Enemy::Fall() {
  if (dangerRing) dangerRing->setActive(false);
  // Keeps a later ChangeIdle from standing the dancer up again; ChangeDance and ChangeRun do not
  // look at it.
  fallen_ = true;
  if (animation_) animation_->play("Fall");
}

void Enemy::ChangeDance() {
  if (animation_) animation_->play("Dance");
}

void Enemy::ChangeRun() {
  if (animation_) animation_->play("MainRun");
}

void Enemy::ChangeIdle() {
  if (!fallen_ && animation_) animation_->play("idle");
}
