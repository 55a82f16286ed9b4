#include "run/controller/control_main.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/follow_camera.h"
#include "engine/game_events.h"
#include "engine/world.h"
#include "run/base/event_dispatcher.h"
#include "run/base/sync_rule.h"
#include "run/controller/checkpoint.h"
#include "run/controller/death_revival_win.h"
#include "run/controller/fever.h"
#include "run/controller/judging.h"
#include "run/controller/run_effects.h"
#include "run/controller/run_pause.h"
#include "run/crowd/reset_enemy.h"
#include "run/track/control_music.h"
#include "run/track/spawn_object.h"

// The parts in the order they call each other: each uses only those above it.
struct ControlMain::Parts {
  Parts(ControlMain& host, RunControllerLinks& links)
      : looks(host, host.character, host.decorations, host.state_),
        effects(host, host.followCamera),
        checkpoint(host, host.state_, links.beatTrack),
        judging(host, host.state_, links.trackBuilder, links.hud, checkpoint, looks, effects,
                host.character),
        fever(host, host.state_, links.beatTrack, links.trackBuilder, links.hud, judging,
              checkpoint, looks, {host.starburst, host.hintMarker, host.character}),
        ending(host, host.state_, links.beatTrack, links.trackBuilder, links.bus, checkpoint, fever,
               looks, effects,
               {host.startDecoration, host.endDecoration, host.fallenMarker, host.goalArch,
                host.goalFlag, host.goalHolder},
               {std::move(links.offerContinue), std::move(links.showResult)}),
        pause(host, host.state_, links.beatTrack) {}

  CharacterLooks looks;
  RunEffects effects;
  Checkpoint checkpoint;
  Judging judging;
  Fever fever;
  DeathRevivalWin ending;
  RunPause pause;
};

ControlMain::ControlMain() = default;
ControlMain::~ControlMain() = default;

void ControlMain::connect(RunControllerLinks links) {
  beatTrack_ = &links.beatTrack;
  trackBuilder_ = &links.trackBuilder;
  bus_ = &links.bus;
  parts_ = std::make_unique<Parts>(*this, links);
}

CharacterLooks& ControlMain::looks() {
  return parts_->looks;
}
Judging& ControlMain::judging() {
  return parts_->judging;
}
const Judging& ControlMain::judging() const {
  return parts_->judging;
}
Fever& ControlMain::fever() {
  return parts_->fever;
}
Checkpoint& ControlMain::checkpoint() {
  return parts_->checkpoint;
}
DeathRevivalWin& ControlMain::ending() {
  return parts_->ending;
}

void ControlMain::onCreate() {
  dragUnitsAcrossReach_ = lateralReach / sensitivity;
  followScreenWidth();
}

void ControlMain::followScreenWidth() {
  if (const int third = world().screen().width / 3; third > 0)
    pixelsPerDragUnit_ = static_cast<float>(third) / dragUnitsAcrossReach_;
}

void ControlMain::onStart() {
  parts_->effects.findColourFringe(effectsVolume);
  state_.beatCount = beatTrack_->beatCount();
  state_.beatMarks.assign(static_cast<std::size_t>(std::max(state_.beatCount, 0)), BeatMark::Open);
  // A stored text that names no rule plays classic, as a store that never chose.
  state_.preciseSync = parseSyncRule(settings().getString(kSyncRuleKey)) == SyncRule::Precise;
  startRoutine(idleSoon());
}

engine::Routine ControlMain::idleSoon() {
  co_await engine::waitSeconds(0.1);
  bus_->PostEvent(EventID::OnChangeAnimIdle);
}

float ControlMain::musicTime() const {
  return beatTrack_ ? static_cast<float>(beatTrack_->songTime()) : 0.0f;
}

float ControlMain::gapBefore(int index) const {
  return beatTrack_->gapBefore(index);
}

void ControlMain::StartGame() {
  if (fallenMarker) fallenMarker->setActive(false);
  OnAnimationFinished("run");
  bus_->PostEvent(EventID::OnChangeAnimRun);
  state_.dead = false;
  SpawnObject& builder = *trackBuilder_;
  if (builder.runEffect) builder.runEffect->setActive(true);
  state_.moving = true;
  if (followCamera) followCamera->setFollow(cameraTarget);
  beatTrack_->PlayMusic();
  if (!builder.groupsAhead().empty())
    if (auto* group = builder.groupsAhead()[0]->getComponent<ResetEnemy>())
      group->MoveToPlayer(beatTrack_->beatGaps()[0]);
  parts_->checkpoint.take(parts_->judging.judgedItem());
  if (startDecoration) startDecoration->setActive(false);
  if (endDecoration) endDecoration->setActive(true);
  if (const engine::SceneObject* trigger = builder.recycleTrigger())
    recyclePoint_ = trigger->position();
  events().report("start");
}

// The frame step, in its fixed order: steering, forward motion, the item's judging, the dancers'
// judging and the arrival, and the ground ring.
void ControlMain::onFrame() {
  if (state_.paused) {
    parts_->pause.count(time().unscaledDeltaTime());
    // A pause that began earlier in this step (a tap on the pause button) stops the time from
    // the next step on: this step's song and time have gone on, and the runner goes with them.
    if (time().deltaTime() <= 0.0f) return;
  }
  if (state_.dead) return;
  if (!state_.paused) TouchMovePlayer();
  if (!state_.moving) return;

  object().translate({0.0f, 0.0f, forwardSpeedNow() * time().deltaTime()});

  Judging& judging = parts_->judging;
  if (judging.judgedItem() && !state_.feverOn) judging.judgeItem();
  if (state_.beatCursor <= state_.beatCount) CheckPosition();

  if (recyclePoint_ != engine::vec3(0.0f) &&
      std::fabs(recyclePoint_.z - object().position().z) < 5.0f) {
    trackBuilder_->SpawnGround();
    if (const engine::SceneObject* trigger = trackBuilder_->recycleTrigger())
      recyclePoint_ = trigger->position();
  }
}

float ControlMain::forwardSpeedNow() const {
  const float base = state_.forwardSpeed;
  if (!state_.preciseSync) {
    if (state_.timingError > 0.05f) return base + 1.0f;
    if (state_.timingError < -0.05f) return base - 1.0f;
    return base;
  }
  // Where the runner should be by the end of this step: a beat's group is arrived at one unit
  // before it, so the runner keeps that unit behind the song's place and arrives as the beat is
  // heard. The speed that gets it there is held within a fifth of the base speed, so a large
  // error (a seek, a stall) is made up over a few beats rather than in a jump.
  const float step = time().deltaTime();
  if (step <= 0.0f || base <= 0.0f) return base;
  const float due = base * musicTime() - kArrivalDistance;
  const float speed = (due - object().position().z) / step;
  return std::clamp(speed, base * (1.0f - kPreciseSpeedShare), base * (1.0f + kPreciseSpeedShare));
}

void ControlMain::CheckPosition() {
  if (parts_->judging.judgeDancers()) parts_->ending.MainDie();
  arrive();
}

void ControlMain::arrive() {
  RunState& run = state_;
  if (run.beatCursor >= run.beatCount) return;
  SpawnObject& builder = *trackBuilder_;
  const auto beat = static_cast<std::size_t>(run.beatCursor);
  if (std::fabs(object().position().z - builder.beatPositions()[beat]) >= kArrivalDistance) return;
  run.timingError = musicTime() - beatTrack_->beatTimes()[beat];
  if (run.beatCursor < run.beatCount - 5) builder.SpawnEnemy();

  if (!builder.groupsAhead().empty()) run.passedGroups.push_back(builder.groupsAhead()[0]);
  if (run.passedGroups.size() >= 2) {
    world().pools().despawn(*run.passedGroups[0]);
    run.groupArrivedAt = run.passedGroups[1];
    run.passedGroups.erase(run.passedGroups.begin());
  }

  Judging& judging = parts_->judging;
  judging.RemoveObjectInCheckCollision();
  judging.AddObjectInCheckCollision();
  closeBeatMark(run.beatCursor - 1);
  ++run.beatCursor;
  events().report("arrival", {{"idbit", engine::event::integer(run.beatCursor)},
                              {"timeError", engine::event::real(run.timingError)},
                              {"z", engine::event::real(object().position().z)}});

  auto endChecks = [&] {
    if (run.beatCursor == run.beatCount - 3 && goalArch) {
      goalArch->setLocalPosition({-1.73f, -0.5f, 45.0f});
      events().report("goal_placed", {{"idbit", engine::event::integer(run.beatCursor)}});
    }
    if (run.beatCursor == run.beatCount) Win();
  };
  if (!run.feverOn) {
    parts_->effects.flashColourFringe();
    endChecks();
  } else {
    endChecks();
    parts_->fever.arrivedInFever();
  }
  EnemyRun();
}

void ControlMain::closeBeatMark(int beat) {
  // The group of `beat` is judged no more: an item not caught by now was passed by.
  if (beat < 0 || static_cast<std::size_t>(beat) >= state_.beatMarks.size()) return;
  BeatMark& mark = state_.beatMarks[static_cast<std::size_t>(beat)];
  if (mark == BeatMark::Open) mark = state_.feverOn ? BeatMark::Fever : BeatMark::Missed;
}

void ControlMain::EnemyRun() {
  SpawnObject& builder = *trackBuilder_;
  if (builder.groupsAhead().empty()) return;
  builder.passFrontGroup();
  if (!builder.groupsAhead().empty() && state_.beatCursor < state_.beatCount)
    if (auto* group = builder.groupsAhead()[0]->getComponent<ResetEnemy>())
      group->MoveToPlayer(beatTrack_->beatGaps()[static_cast<std::size_t>(state_.beatCursor)]);
}

void ControlMain::TouchMovePlayer() {
  if (input().touchCount() == 0) return;
  const engine::Touch& touch = input().getTouch(0);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      dragging_ = true;
      lastTouchX_ = touch.position.x;
      break;
    case engine::TouchPhase::Moved:
      if (dragging_) {
        const float x = touch.position.x;
        if (x != lastTouchX_) Move(x - lastTouchX_);
        lastTouchX_ = x;
      }
      break;
    case engine::TouchPhase::Ended:
      dragging_ = false;
      break;
    case engine::TouchPhase::Stationary:
    case engine::TouchPhase::Cancelled:
      break;
  }
}

void ControlMain::Move(float distance) {
  followScreenWidth();
  if (pixelsPerDragUnit_ <= 0.0f) return;  // no screen to steer on yet
  lateral_ = lateral_ + sensitivity * (distance / pixelsPerDragUnit_);
  if (lateral_ > lateralReach)
    lateral_ = lateralReach;
  else if (lateral_ < -lateralReach)
    lateral_ = -lateralReach;
  if (character) character->setLocalPosition({lateral_, 0.0f, 0.0f});
  parts_->looks.rollAfterStep(lateralBefore_, lateral_);
  lateralBefore_ = lateral_;
}

void ControlMain::placeCharacter(float lateral) {
  lateral_ = lateral;
  lateralBefore_ = lateral;
  if (character) character->setLocalPosition({lateral, 0.0f, 0.0f});
}

void ControlMain::OnAnimationFinished(const std::string& moment) {
  parts_->looks.playMoment(moment);
}

void ControlMain::GodMode() {
  parts_->fever.GodMode();
}

void ControlMain::MainDie() {
  parts_->ending.MainDie();
}

void ControlMain::ReadyRevival() {
  parts_->ending.ReadyRevival();
}

void ControlMain::Revival() {
  parts_->ending.Revival();
}

void ControlMain::Win() {
  parts_->ending.Win();
}

void ControlMain::Pause() {
  // A finger down when the pause began steers nothing afterwards: steering starts again with the
  // next touch.
  dragging_ = false;
  parts_->pause.pause();
}

void ControlMain::Resume() {
  parts_->pause.resume();
}

void ControlMain::LeavePause() {
  parts_->pause.leave();
}
