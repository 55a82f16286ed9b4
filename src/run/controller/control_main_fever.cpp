// Fever: a full star meter gives five beats in which the character grows and the next five groups'
// dancers run at it to be knocked over for combo points. The first fever of a player's life also
// shows the hint: markers on the track and a one-second freeze.
#include "catalogue/player_prefs_controller.h"
#include "engine/game_events.h"
#include "engine/renderer.h"
#include "engine/settings_store.h"
#include "engine/tween.h"
#include "engine/ui_animator.h"
#include "engine/world.h"
#include "run/controller/control_main.h"
#include "run/crowd/reset_enemy.h"
#include "run/hud/ui_gameplay_controller.h"
#include "run/track/control_music.h"
#include "run/track/spawn_object.h"

void ControlMain::GodMode() {
  UIGamePlayController::Instance->restartFeverCombo();
  imGod = true;
  if (effStarburst) effStarburst->simulationSpeed = 10.0f;
  invoke("delayGod", 0.1f, [this] { delayGod(); });
  if (anim) anim->play("FastRun");
  showChild(0, true);
  CheckHangGod = 0;
  if (Player) world().tweens().scale(*Player, engine::vec3(70.0f), 1.5f).ease(engine::Ease::Linear);
  showChild(3, true);
  showChild(4, false);
  SpawnObject& builder = *SpawnObject::ins;
  ControlMusic& music = *ControlMusic::ins;
  if (builder.timingRing) builder.timingRing->setPosition({0.0f, 0.0f, 0.0f});

  if (idbit < totalBeat - 5) {
    // Skip the next beat; unless the song is nearly over, drop one beat further ahead so the
    // fever's five groups still end on the beat.
    if (idbit < totalBeat - 7) {
      builder.dropBeat(idbit + 6);
      music.dropBeat(idbit + 6);
      --totalBeat;
    }
    builder.SpawnEnemy();
    builder.skipFrontGroup();
    RemoveObjectInCheckCollision();
    if (idbit < totalBeat) AddObjectInCheckCollision();
    ++idbit;
    if (!builder.groupsAhead().empty())
      if (auto* group = builder.groupsAhead()[0]->getComponent<ResetEnemy>()) {
        std::size_t i = static_cast<std::size_t>(idbit);
        group->MoveToPlayer(music.beatGaps()[i] + music.beatGaps()[i - 1]);
      }
  }

  bool hintDue = !settings().hasKey(prefs_key::kLandau);
  for (std::size_t i = 0; i < 5 && i < builder.groupsAhead().size(); ++i) {
    engine::SceneObject* groupObject = builder.groupsAhead()[i];
    if (auto* group = groupObject->getComponent<ResetEnemy>()) group->ChangeGodEnemy();
    if (i <= 3 && hintDue) placeHintMarker(groupObject->position().z + 14.0f);
  }
  showChild(10, true);
  events().report("fever_start", {{"idbit", engine::event::integer(idbit)},
                                  {"totalBeat", engine::event::integer(totalBeat)}});
  if (hintDue) startRoutine(delayTutorial());
}

void ControlMain::placeHintMarker(float z) {
  engine::SceneObject* markerTemplate = object().child(2);
  if (!markerTemplate) return;
  engine::Prefab copy{
      "hint marker",
      [markerTemplate](engine::World& w, engine::SceneObject* parent) -> engine::SceneObject& {
        engine::SceneObject& m = w.createObject(markerTemplate->name(), parent);
        m.setLocalScale(markerTemplate->lossyScale());
        if (auto* r = markerTemplate->getComponent<engine::MeshRenderer>())
          m.addComponent<engine::MeshRenderer>(r->mesh, r->sharedMaterial());
        return m;
      }};
  engine::SceneObject& marker = world().instantiate(copy);
  marker.setActive(true);
  marker.setPosition({0.0f, 0.8f, z});
  marker.setRotation(engine::identityRotation());
}

void ControlMain::delayGod() {
  imGod = true;
  if (SpawnObject::ins->timingRing) SpawnObject::ins->timingRing->setPosition({0.0f, 0.0f, 0.0f});
}

void ControlMain::delayFever() {
  if (engine::SceneObject* caption = SpawnObject::ins->feverCaption)
    if (auto* animator = caption->getComponent<engine::UiAnimator>())
      animator->setTrigger("change");
}

void ControlMain::TurnOffGodMode() {
  if (effStarburst) effStarburst->simulationSpeed = 2.0f;
  if (anim) anim->play(1);
  imGod = false;
  showChild(0, false);
  Save();
  if (Player) world().tweens().scale(*Player, engine::vec3(49.0f), 1.0f).ease(engine::Ease::Linear);
  showChild(3, false);
  showChild(4, true);
  if (SpawnObject::ins->feverCaption) SpawnObject::ins->feverCaption->setActive(false);
  UIGamePlayController::Instance->emptyMeter();
  showChild(10, false);
  events().report("fever_end");
}

engine::Routine ControlMain::delayTutorial() {
  ControlMusic& music = *ControlMusic::ins;
  // A fever that starts after the last arrival has no next beat to wait for: show the hint at
  // once rather than reading past the end of the gaps.
  co_await engine::waitSeconds(gapBefore(idbit));
  placeHintMarker(object().position().z + 14.0f);
  events().report("hint_freeze");
  music.PauseMusic();
  world().time().setTimeScale(0.0f);
  startPos = false;
  co_await engine::waitRealSeconds(1.0);
  startPos = true;
  music.PlayMusic();
  world().time().setTimeScale(1.0f);
  settings().setInt(prefs_key::kLandau, 1);
}
