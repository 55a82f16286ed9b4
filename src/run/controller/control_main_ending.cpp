// Death, revival and the win. The run keeps a checkpoint (runner position and music time), taken
// at the start, at every collected star and at the end of every fever, committed 0.2 s later
// unless the character died meanwhile; a revival returns to the committed one, in step with the
// music.
#include "engine/game_events.h"
#include "engine/world.h"
#include "run/base/event_dispatcher.h"
#include "run/controller/control_main.h"
#include "run/crowd/reset_enemy.h"
#include "run/hud/ui_gameplay_controller.h"
#include "run/track/control_music.h"
#include "run/track/spawn_object.h"

void ControlMain::Save() {
  obStarTemp = obStar;
  timeTemp = musicTime();
  posTemp = object().position();
  startRoutine(SaveTemp());
}

engine::Routine ControlMain::SaveTemp() {
  co_await engine::waitSeconds(0.2);
  if (!checkDie) {
    timeMusic = timeTemp;
    posSave = posTemp;
  }
}

void ControlMain::MainDie() {
  startShake();
  checkDie = true;
  if (BallEnd) BallEnd->setActive(false);
  if (BallStart) BallStart->setActive(false);
  if (bongLanOver) bongLanOver->setActive(true);
  if (SpawnObject::ins->runEffect) SpawnObject::ins->runEffect->setActive(false);
  showChild(1, false);
  UIGamePlayController::Instance->fillPersent =
      totalBeat > 0 ? static_cast<float>(idbit) / static_cast<float>(totalBeat) : 0.0f;
  startPos = false;
  events().report(
      "death", {{"idbit", engine::event::integer(idbit)},
                {"fillPersent", engine::event::real(UIGamePlayController::Instance->fillPersent)}});
  ControlMusic::ins->StopMusic();
  OnAnimationFinished("fall");
  EventDispatcherExtension::PostEvent(*this, EventID::OnChangeAnimIdle);
  startRoutine(delayDie());
}

engine::Routine ControlMain::delayDie() {
  co_await engine::waitSeconds(3.0);
  if (demXemvideo <= 0)
    UIGamePlayController::Instance->PreGameOver();
  else
    UIGamePlayController::Instance->GameOver();
  ++demXemvideo;
}

void ControlMain::ReadyRevival() {
  if (bongLanOver) bongLanOver->setActive(false);
  if (BallEnd) BallEnd->setActive(true);
  showChild(1, true);
  object().setPosition(posSave);
  EventDispatcherExtension::PostEvent(*this, EventID::ResetDefault);
  EventDispatcherExtension::PostEvent(*this, EventID::Revival);
  EventDispatcherExtension::PostEvent(*this, EventID::OnChangeAnimRun);
  OnAnimationFinished("idle");
  if (anim) anim->setFrame(0);
}

void ControlMain::Revival() {
  if (timeMusic != timeTemp && obStarTemp) obStarTemp->setActive(false);
  SpawnObject& builder = *SpawnObject::ins;
  if (builder.runEffect) builder.runEffect->setActive(true);
  startPos = true;
  checkDie = false;
  ControlMusic& music = *ControlMusic::ins;
  float gap = gapBefore(idbit);
  engine::SceneObject* approach =
      idbit > 1 ? obTemp : (builder.groupsAhead().empty() ? nullptr : builder.groupsAhead()[0]);
  if (approach)
    if (auto* group = approach->getComponent<ResetEnemy>()) group->MoveToPlayer(gap);
  music.ContinueMusic(timeMusic);
  events().report("revival", {{"z", engine::event::real(posSave.z)},
                              {"musicTime", engine::event::real(timeMusic)}});
  OnAnimationFinished("run");
  startRoutine(DelayRun());
}

engine::Routine ControlMain::DelayRun() {
  co_await engine::waitSeconds(gapBefore(idbit));
  // Read again after the wait: an arrival meanwhile has moved the cursor on, and the group now in
  // front approaches over the gap before its own beat.
  SpawnObject& builder = *SpawnObject::ins;
  if (!builder.groupsAhead().empty())
    if (auto* group = builder.groupsAhead()[0]->getComponent<ResetEnemy>())
      group->MoveToPlayer(gapBefore(idbit));
}

void ControlMain::Win() {
  win = true;
  UIGamePlayController::Instance->fillPersent = 1.0f;
  events().report("win");
  startRoutine(delayWin());
}

engine::Routine ControlMain::delayWin() {
  if (imGod) TurnOffGodMode();
  if (cotgon) {
    if (obEndGame) cotgon->setParent(obEndGame, true);
    if (cotgon->child(0)) cotgon->child(0)->setActive(true);
  }
  co_await engine::waitSeconds(1.7);
  if (BallEnd) BallEnd->setActive(false);
  if (!checkDie) showChild(5, true);
  co_await engine::waitSeconds(1.0);
  speedZ = 0.0f;
  if (!checkDie) OnAnimationFinished("endgame");
  co_await engine::waitSeconds(2.0);
  UIGamePlayController::Instance->GameOver();
}
