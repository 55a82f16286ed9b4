#include "run/controller/control_main.h"

#include <cmath>

#include "engine/game_events.h"
#include "engine/world.h"
#include "run/base/event_dispatcher.h"
#include "run/crowd/reset_enemy.h"
#include "run/track/control_music.h"
#include "run/track/spawn_object.h"

ControlMain* ControlMain::ins = nullptr;

void ControlMain::onCreate() {
  ins = this;
  if (engine::SceneObject* model = object().child(0))
    anim = model->getComponent<engine::AnimationPlayer>();
  DistanceScale = MaxDistance / sensitivity;
  followScreenWidth();
}

// A drag across a third of the screen is the runner's whole reach, on the window's width now: it
// may have been resized since the run began.
void ControlMain::followScreenWidth() {
  if (const int third = world().screen().width / 3; third > 0)
    ScreenSwipeScale = static_cast<float>(third) / DistanceScale;
}

void ControlMain::onDestroy() {
  if (ins == this) ins = nullptr;
}

void ControlMain::onStart() {
  if (volume && volume->profile)
    chromaticAberration = volume->profile->tryGet<engine::ChromaticAberration>();
  totalBeat = ControlMusic::ins->beatCount();
  startRoutine(delay());
}

engine::Routine ControlMain::delay() {
  co_await engine::waitSeconds(0.1);
  EventDispatcherExtension::PostEvent(*this, EventID::OnChangeAnimIdle);
}

float ControlMain::musicTime() const {
  ControlMusic* music = ControlMusic::ins;
  return music ? static_cast<float>(music->songTime()) : 0.0f;
}

float ControlMain::gapBefore(int index) const {
  return ControlMusic::ins->gapBefore(index);
}

void ControlMain::showChild(int index, bool shown) {
  if (!Player) return;
  if (engine::SceneObject* c = Player->child(static_cast<std::size_t>(index))) c->setActive(shown);
}

void ControlMain::StartGame() {
  if (bongLanOver) bongLanOver->setActive(false);
  OnAnimationFinished("run");
  EventDispatcherExtension::PostEvent(*this, EventID::OnChangeAnimRun);
  checkDie = false;
  SpawnObject& builder = *SpawnObject::ins;
  if (builder.runEffect) builder.runEffect->setActive(true);
  startPos = true;
  if (vcam) vcam->setFollow(target);
  ControlMusic::ins->PlayMusic();
  if (!builder.groupsAhead().empty())
    if (auto* group = builder.groupsAhead()[0]->getComponent<ResetEnemy>())
      group->MoveToPlayer(ControlMusic::ins->beatGaps()[0]);
  Save();
  if (BallStart) BallStart->setActive(false);
  if (BallEnd) BallEnd->setActive(true);
  if (const engine::SceneObject* trigger = builder.recycleTrigger())
    posGround = trigger->position();
  events().report("start");
}

void ControlMain::onFrame() {
  if (checkDie) return;
  TouchMovePlayer();
  if (!startPos) return;

  float speed = speedZ;
  if (TimeError > 0.05f)
    speed = speedZ + 1.0f;
  else if (TimeError < -0.05f)
    speed = speedZ - 1.0f;
  object().translate({0.0f, 0.0f, speed * time().deltaTime()});

  if (obStar && !imGod) judgeItem();
  if (idbit <= totalBeat) CheckPosition();

  if (posGround != engine::vec3(0.0f) && std::fabs(posGround.z - object().position().z) < 5.0f) {
    SpawnObject& builder = *SpawnObject::ins;
    builder.SpawnGround();
    if (const engine::SceneObject* trigger = builder.recycleTrigger())
      posGround = trigger->position();
  }
}

void ControlMain::CheckPosition() {
  judgeDancers();
  arrive();
}

void ControlMain::arrive() {
  if (idbit >= totalBeat) return;
  SpawnObject& builder = *SpawnObject::ins;
  if (std::fabs(object().position().z - builder.beatPositions()[static_cast<std::size_t>(idbit)]) >=
      kArrivalDistance)
    return;
  ControlMusic& music = *ControlMusic::ins;
  TimeError = musicTime() - music.beatTimes()[static_cast<std::size_t>(idbit)];
  if (idbit < totalBeat - 5) builder.SpawnEnemy();

  if (!builder.groupsAhead().empty()) delayObject.push_back(builder.groupsAhead()[0]);
  if (delayObject.size() >= 2) {
    world().pools().despawn(*delayObject[0]);
    obTemp = delayObject[1];
    delayObject.erase(delayObject.begin());
  }

  RemoveObjectInCheckCollision();
  AddObjectInCheckCollision();
  ++idbit;
  events().report("arrival", {{"idbit", engine::event::integer(idbit)},
                              {"timeError", engine::event::real(TimeError)},
                              {"z", engine::event::real(object().position().z)}});

  auto endChecks = [&] {
    if (idbit == totalBeat - 3 && cotgon) {
      cotgon->setLocalPosition({-1.73f, -0.5f, 45.0f});
      events().report("goal_placed", {{"idbit", engine::event::integer(idbit)}});
    }
    if (idbit == totalBeat) Win();
  };
  if (!imGod) {
    startRoutine(ChangeChromatic());
    endChecks();
  } else {
    endChecks();
    ++CheckHangGod;
    if (CheckHangGod == music.feverLength() - 2)
      invoke("delayFever", 0.1f, [this] { delayFever(); });
    if (CheckHangGod == music.feverLength()) TurnOffGodMode();
  }
  EnemyRun();
}

void ControlMain::EnemyRun() {
  SpawnObject& builder = *SpawnObject::ins;
  if (builder.groupsAhead().empty()) return;
  builder.passFrontGroup();
  if (!builder.groupsAhead().empty() && idbit < totalBeat)
    if (auto* group = builder.groupsAhead()[0]->getComponent<ResetEnemy>())
      group->MoveToPlayer(ControlMusic::ins->beatGaps()[static_cast<std::size_t>(idbit)]);
}

void ControlMain::TouchMovePlayer() {
  if (input().touchCount() == 0) return;
  const engine::Touch& touch = input().getTouch(0);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      isTranslate = true;
      prePos = touch.position.x;
      break;
    case engine::TouchPhase::Moved:
      if (isTranslate) {
        float x = touch.position.x;
        if (x != prePos) Move(x - prePos);
        prePos = x;
      }
      break;
    case engine::TouchPhase::Ended:
      isTranslate = false;
      break;
    case engine::TouchPhase::Stationary:
    case engine::TouchPhase::Cancelled:
      break;
  }
}

void ControlMain::Move(float distance) {
  followScreenWidth();
  if (ScreenSwipeScale <= 0.0f) return;  // no screen to steer on yet
  MainPosX = MainPosX + sensitivity * (distance / ScreenSwipeScale);
  if (MainPosX > MaxDistance)
    MainPosX = MaxDistance;
  else if (MainPosX < -MaxDistance)
    MainPosX = -MaxDistance;
  if (Player) Player->setLocalPosition({MainPosX, 0.0f, 0.0f});
  if (!check && !imGod && !win) {
    if (temp < MainPosX - 0.2f) startRoutine(ChangeAnim(7));
    if (temp > MainPosX + 0.2f) startRoutine(ChangeAnim(10));
  }
  temp = MainPosX;
}

engine::Routine ControlMain::ChangeAnim(int index) {
  check = true;
  if (anim) anim->play(index);
  int decoration = index == 7 ? 7 : 8;
  showChild(decoration, true);
  float length = anim ? anim->currentClipLength() : 0.0f;
  co_await engine::waitSeconds(length - 0.1f);
  showChild(decoration, false);
  if (!checkDie && !imGod && anim) anim->play("MainRun");
  check = false;
}

void ControlMain::OnAnimationFinished(const std::string& animator) {
  static const std::pair<const char*, const char*> clips[] = {
      {"run", "MainRun"},     {"dance", "Dance"},    {"fall", "Fall"},       {"idle", "idle"},
      {"endgame", "victory"}, {"left", "Roll_left"}, {"right", "Roll_right"}};
  std::string clip;
  for (auto& [key, name] : clips)
    if (animator == key) clip = name;
  if (!anim) return;
  if (crossFade)
    anim->crossFade(clip, 0.1f);
  else
    anim->play(clip);
}

void ControlMain::startShake() {
  if (!shake) startRoutine(ShakeCamera());
}

engine::Routine ControlMain::ShakeCamera() {
  shake = true;
  if (vcam) {
    vcam->noise.amplitudeGain = 7.0f;
    vcam->noise.frequencyGain = 7.0f;
  }
  co_await engine::waitSeconds(0.3);
  if (vcam) {
    vcam->noise.amplitudeGain = 0.0f;
    vcam->noise.frequencyGain = 0.0f;
  }
  shake = false;
}

engine::Routine ControlMain::ChangeChromatic() {
  if (chromaticAberration) chromaticAberration->intensity = 0.4f;
  co_await engine::waitSeconds(0.1);
  if (chromaticAberration) chromaticAberration->intensity = 0.0f;
}
