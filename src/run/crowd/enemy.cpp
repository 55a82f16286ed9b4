#include "run/crowd/enemy.h"

#include "engine/game_events.h"
#include "engine/scene_object.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "run/controller/control_main.h"
#include "run/base/event_dispatcher.h"
#include "run/hud/ui_gameplay_controller.h"
#include "run/track/spawn_object.h"

void Enemy::onStart() {
  // Once in the dancer's life: a dancer never shown in a run never hears the bus.
  renderer = object().getComponent<engine::MeshRenderer>();
  SpawnObject* builder = SpawnObject::ins;
  if (renderer && builder && !builder->texturesEnemy.empty())
    renderer->material().mainTexture =
        builder->texturesEnemy[static_cast<std::size_t>(builder->idOption)];
  anim = object().getComponent<engine::AnimationPlayer>();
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
  engine::vec3 p = object().position();
  SpawnObject::ins->SpawnFxVacham({p.x, p.y + 0.2f, p.z + 3.0f});
  if (anim) anim->play("Fall2");
  float dx = random().range(-10.0f, 10.0f);
  float dy = random().range(3.0f, 10.0f);
  moveDirection = p + engine::vec3(dx, dy, 5.0f);
  if (engine::SceneObject* decoration = object().child(0)) decoration->setActive(false);
  world().tweens().move(object(), moveDirection, 0.6f);
}

void Enemy::EnemyDie() {
  knockAway();
  ControlMain& main = *ControlMain::ins;
  events().report("combo", {{"n", engine::event::integer(main.pointInGod)}});
  // The popup stands at the character, which steers sideways, not at the runner on the centre line.
  engine::vec3 at = main.Player ? main.Player->position() : main.object().position();
  SpawnObject::ins->PointFly("Combo x" + std::to_string(main.pointInGod), at, 2);
  ++main.pointInGod;
  UIGamePlayController::Instance->ScorePlus(1);
}

void Enemy::EatItem() {
  knockAway();
}

void Enemy::Fall() {
  if (engine::SceneObject* decoration = object().child(0)) decoration->setActive(false);
  check = true;
  if (anim) anim->play("Fall");
}

void Enemy::ChangeDance() {
  if (anim) anim->play("Dance");
}

void Enemy::ChangeRun() {
  if (anim) anim->play("MainRun");
}

void Enemy::ChangeIdle() {
  if (!check && anim) anim->play("idle");
}
