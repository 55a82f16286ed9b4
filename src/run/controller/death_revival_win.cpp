/*
 * Carries the run through death, revival and the win. A death stops the runner and the song, then
 * a routine on the host waits before handing over to the continue offer or the result. A revival
 * comes in two steps: ReadyRevival puts the runner back at the committed checkpoint and resets the
 * looks, then Revival restarts motion and song. All of it meets the frame step through the shared
 * RunState, whose dead and moving flags halt or release the runner.
 */
#include "run/controller/death_revival_win.h"

#include "engine/animation_player.h"
#include "engine/component.h"
#include "engine/game_events.h"
#include "engine/scene_object.h"
#include "run/base/event_dispatcher.h"
#include "run/base/run_state.h"
#include "run/controller/character_looks.h"
#include "run/controller/checkpoint.h"
#include "run/controller/fever.h"
#include "run/controller/run_effects.h"
#include "run/crowd/reset_enemy.h"
#include "run/track/control_music.h"
#include "run/track/spawn_object.h"

namespace {

void show(engine::SceneObject* decoration, bool shown) {
  if (decoration) decoration->setActive(shown);
}

// A null group, or one without a ResetEnemy, is passed over, so callers can hand in an empty
// queue's front as null.
void approach(engine::SceneObject* groupObject, float time) {
  if (groupObject)
    if (auto* group = groupObject->getComponent<ResetEnemy>()) group->MoveToPlayer(time);
}

}  // namespace

// The checkpoint, fever, looks and effects must be built first: ControlMain::Parts declares them
// above this member, and members are built in declaration order.
DeathRevivalWin::DeathRevivalWin(engine::Component& host, RunState& run, ControlMusic& beatTrack,
                                 SpawnObject& trackBuilder, Observer::EventDispatcher& bus,
                                 Checkpoint& checkpoint, Fever& fever, CharacterLooks& looks,
                                 RunEffects& effects, const Marks& marks, Handover handover)
    : host_(host),
      run_(run),
      beatTrack_(beatTrack),
      trackBuilder_(trackBuilder),
      bus_(bus),
      checkpoint_(checkpoint),
      fever_(fever),
      looks_(looks),
      effects_(effects),
      marks_(marks),
      handover_(std::move(handover)) {}

void DeathRevivalWin::MainDie() {
  effects_.shake();
  run_.dead = true;
  run_.deathBeats.push_back(run_.beatCursor);
  show(marks_.endDecoration, false);
  show(marks_.startDecoration, false);
  show(marks_.fallenMarker, true);
  show(trackBuilder_.runEffect, false);
  CharacterLooks::show(looks_.decorations().runTrail, false);
  // Dying with the cursor at 30 of 120 beats gives 0.25; a run without beats gives 0 instead of
  // dividing by zero.
  run_.completion = run_.beatCount > 0
                        ? static_cast<float>(run_.beatCursor) / static_cast<float>(run_.beatCount)
                        : 0.0f;
  run_.moving = false;
  host_.events().report("death", {{"idbit", engine::event::integer(run_.beatCursor)},
                                  {"fillPersent", engine::event::real(run_.completion)}});
  beatTrack_.StopMusic();
  looks_.playMoment("fall");
  bus_.PostEvent(EventID::OnChangeAnimIdle);
  host_.startRoutine(handOverAfterDeath());
}

engine::Routine DeathRevivalWin::handOverAfterDeath() {
  co_await engine::waitSeconds(3.0);
  if (continueOffersUsed_ <= 0) {
    if (handover_.offerContinue) handover_.offerContinue();
  } else if (handover_.showResult) {
    handover_.showResult();
  }
  // Counts every death's handover, whether or not the player continued, so only the first one gets
  // the offer.
  ++continueOffersUsed_;
}

void DeathRevivalWin::ReadyRevival() {
  show(marks_.fallenMarker, false);
  show(marks_.endDecoration, true);
  CharacterLooks::show(looks_.decorations().runTrail, true);
  // Moving is still off from the death, so the runner stands here until Revival.
  host_.object().setPosition(checkpoint_.committedPlace());
  bus_.PostEvent(EventID::ResetDefault);
  bus_.PostEvent(EventID::Revival);
  bus_.PostEvent(EventID::OnChangeAnimRun);
  looks_.playMoment("idle");
  if (engine::AnimationPlayer* animation = looks_.animation()) animation->setFrame(0);
}

void DeathRevivalWin::Revival() {
  checkpoint_.hideItemTakenSinceCommit();
  show(trackBuilder_.runEffect, true);
  run_.moving = true;
  run_.dead = false;
  ++run_.continuesUsed;
  const float gap = beatTrack_.gapBefore(run_.beatCursor);
  const auto& ahead = trackBuilder_.groupsAhead();
  // Ordinary arrivals first set groupArrivedAt on the second one, which takes the cursor to 2.
  // Before that the front of the queue approaches instead.
  approach(run_.beatCursor > 1 ? run_.groupArrivedAt : (ahead.empty() ? nullptr : ahead[0]), gap);
  beatTrack_.ContinueMusic(checkpoint_.committedTime());
  host_.events().report("revival",
                        {{"z", engine::event::real(checkpoint_.committedPlace().z)},
                         {"musicTime", engine::event::real(checkpoint_.committedTime())}});
  looks_.playMoment("run");
  host_.startRoutine(restartApproach());
}

engine::Routine DeathRevivalWin::restartApproach() {
  co_await engine::waitSeconds(beatTrack_.gapBefore(run_.beatCursor));
  // Read again after the wait: an arrival meanwhile has moved the cursor on, and the group now in
  // front approaches over the gap before its own beat.
  const auto& ahead = trackBuilder_.groupsAhead();
  if (!ahead.empty()) approach(ahead[0], beatTrack_.gapBefore(run_.beatCursor));
}

void DeathRevivalWin::Win() {
  run_.won = true;
  run_.completion = 1.0f;
  host_.events().report("win");
  host_.startRoutine(winSequence());
}

engine::Routine DeathRevivalWin::winSequence() {
  if (run_.feverOn) fever_.TurnOffGodMode();
  if (marks_.goalArch) {
    if (marks_.goalHolder) marks_.goalArch->setParent(marks_.goalHolder, true);
    show(marks_.goalFlag, true);
  }
  co_await engine::waitSeconds(1.7);
  show(marks_.endDecoration, false);
  // Dancers are still judged when the cursor equals the beat count, so the character can die
  // during these waits. Reading dead afresh after each keeps the victory looks off a fallen
  // character.
  if (!run_.dead) CharacterLooks::show(looks_.decorations().victoryEffect, true);
  co_await engine::waitSeconds(1.0);
  // Win leaves moving on, so the base speed lasts until 1.7 + 1.0 = 2.7 s after the win.
  run_.forwardSpeed = 0.0f;
  if (!run_.dead) looks_.playMoment("endgame");
  co_await engine::waitSeconds(2.0);
  if (handover_.showResult) handover_.showResult();
}
