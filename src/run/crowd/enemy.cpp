#include "run/crowd/enemy.h"

#include "engine/game_events.h"
#include "engine/scene_object.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "run/base/event_dispatcher.h"
#include "run/controller/control_main.h"
#include "run/hud/ui_gameplay_controller.h"
#include "run/track/spawn_object.h"

void Enemy::onStart() {
  // Once in the dancer's life: a dancer never shown in a run never hears the bus.
  renderer_ = object().getComponent<engine::MeshRenderer>();
  SpawnObject* builder = SpawnObject::ins;
  if (renderer_ && builder && !builder->shirtTextures.empty())
    renderer_->material().mainTexture = builder->shirtTexture();
  animation_ = object().getComponent<engine::AnimationPlayer>();
  EventDispatcherExtension::RegisterListener(
      *this, EventID::OnChangeAnimDance,
      {this, "ChangeDance", [this](const Observer::EventParam&) { ChangeDance(); }});
  EventDispatcherExtension::RegisterListener(
      *this, EventID::OnChangeAnimRun,
      {this, "ChangeRun", [this](const Observer::EventParam&) { ChangeRun(); }});
  EventDispatcherExtension::RegisterListener(
      *this, EventID::OnChangeAnimIdle,
      {this, "ChangeIdle", [this](const Observer::EventParam&) { ChangeIdle(); }});
}

void Enemy::knockAway() {
  const engine::vec3 p = object().position();
  SpawnObject::ins->SpawnFxVacham({p.x, p.y + 0.2f, p.z + 3.0f});
  if (animation_) animation_->play("Fall2");
  const float dx = random().range(-10.0f, 10.0f);
  const float dy = random().range(3.0f, 10.0f);
  const engine::vec3 flyTo = p + engine::vec3(dx, dy, 5.0f);
  if (dangerRing) dangerRing->setActive(false);
  world().tweens().move(object(), flyTo, 0.6f);
}

void Enemy::EnemyDie() {
  knockAway();
  UIGamePlayController& hud = *UIGamePlayController::Instance;
  const int combo = hud.feverCombo();
  events().report("combo", {{"n", engine::event::integer(combo)}});
  // The popup stands at the character, which steers sideways, not at the runner on the centre line.
  ControlMain& main = *ControlMain::ins;
  engine::vec3 at = main.Player ? main.Player->position() : main.object().position();
  SpawnObject::ins->PointFly("Combo x" + std::to_string(combo), at, 2);
  hud.addFeverCombo();
  hud.ScorePlus(1);
}

void Enemy::EatItem() {
  knockAway();
}

void Enemy::Fall() {
  if (dangerRing) dangerRing->setActive(false);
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
