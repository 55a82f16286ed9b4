/*
 * Runs a fever from start to end. GodMode changes the looks, skips a beat when enough are left and
 * turns the groups ahead into fever groups; arrivedInFever then counts arrivals and calls
 * TurnOffGodMode at the last, which puts the looks back and empties the meter. The beat cursor and
 * count in RunState are shared with the judging, so the cursor, the queue of groups and the judged
 * group have to move on together. While the hint is still due, showHint runs beside this as a
 * routine that freezes the run and lets it go again.
 */
#include "run/controller/fever.h"

#include "catalogue/player_prefs_controller.h"
#include "engine/component.h"
#include "engine/game_events.h"
#include "engine/particle_effect.h"
#include "engine/renderer.h"
#include "engine/settings_store.h"
#include "engine/tween.h"
#include "engine/ui_animator.h"
#include "engine/world.h"
#include "run/base/run_state.h"
#include "run/controller/character_looks.h"
#include "run/controller/checkpoint.h"
#include "run/controller/judging.h"
#include "run/crowd/reset_enemy.h"
#include "run/hud/ui_gameplay_controller.h"
#include "run/track/control_music.h"
#include "run/track/spawn_object.h"

Fever::Fever(engine::Component& host, RunState& run, ControlMusic& beatTrack,
             SpawnObject& trackBuilder, UIGamePlayController& hud, Judging& judging,
             Checkpoint& checkpoint, CharacterLooks& looks, const Looks& fever)
    : host_(host),
      run_(run),
      beatTrack_(beatTrack),
      trackBuilder_(trackBuilder),
      hud_(hud),
      judging_(judging),
      checkpoint_(checkpoint),
      looks_(looks),
      fever_(fever) {}

void Fever::GodMode() {
  hud_.restartFeverCombo();
  run_.feverOn = true;
  if (fever_.starburst) fever_.starburst->simulationSpeed = 10.0f;
  // confirmFever repeats the flag and the ring's place 0.1 s later, so the fever's values win over
  // a change made to either in between.
  host_.invoke("delayGod", 0.1f, [this] { confirmFever(); });
  looks_.play("FastRun");
  const CharacterDecorations& decorations = looks_.decorations();
  CharacterLooks::show(decorations.feverAura, true);
  // arrivedInFever compares this count for equality, so it has to start from 0 at each fever.
  arrivals_ = 0;
  if (fever_.character)
    host_.world()
        .tweens()
        .scale(*fever_.character, engine::vec3(70.0f), 1.5f)
        .ease(engine::Ease::Linear);
  CharacterLooks::show(decorations.feverLook, true);
  CharacterLooks::show(decorations.normalLook, false);
  if (trackBuilder_.timingRing) trackBuilder_.timingRing->setPosition({0.0f, 0.0f, 0.0f});

  // With five beats or fewer left nothing is skipped or spawned: the groups still queued are only
  // changed to fever below.
  if (run_.beatCursor < run_.beatCount - 5) {
    // Skip the next beat; unless the song is nearly over, drop one beat further ahead so the
    // fever's five groups still end on the beat.
    if (run_.beatCursor < run_.beatCount - 7) {
      // Both lists lose the same index, worked out before the cursor moves, or groups and gaps
      // would no longer match. With the cursor at 10 of 40 beats, beat 16 goes and 39 remain. The
      // check above keeps the index short of the last beat.
      trackBuilder_.dropBeat(run_.beatCursor + 6);
      beatTrack_.dropBeat(run_.beatCursor + 6);
      --run_.beatCount;
    }
    trackBuilder_.SpawnEnemy();
    trackBuilder_.skipFrontGroup();
    // AddObjectInCheckCollision appends, so the skipped group's dancers have to go first;
    // otherwise one of them would stay at the front of the list, where judgeDancers looks to tell
    // a fever group.
    judging_.RemoveObjectInCheckCollision();
    if (run_.beatCursor < run_.beatCount) judging_.AddObjectInCheckCollision();
    ++run_.beatCursor;
    if (!trackBuilder_.groupsAhead().empty())
      if (auto* group = trackBuilder_.groupsAhead()[0]->getComponent<ResetEnemy>()) {
        // The cursor has already moved, so this adds the skipped beat's gap to the next one: from
        // cursor 10 it is gaps 11 and 10, the time the new front group has to reach the character.
        const auto i = static_cast<std::size_t>(run_.beatCursor);
        group->MoveToPlayer(beatTrack_.beatGaps()[i] + beatTrack_.beatGaps()[i - 1]);
      }
  }

  // Read once, so that the markers here and the freeze below agree; showHint writes the key only
  // when it finishes.
  const bool hintDue = !host_.settings().hasKey(prefs_key::kLandau);
  const auto& groups = trackBuilder_.groupsAhead();
  for (std::size_t i = 0; i < 5 && i < groups.size(); ++i) {
    engine::SceneObject* groupObject = groups[i];
    if (auto* group = groupObject->getComponent<ResetEnemy>()) group->ChangeGodEnemy();
    // Up to four of the five groups get a marker, 14 units further along than the group: one at z
    // 100 has its marker at 114.
    if (i <= 3 && hintDue) placeHintMarker(groupObject->position().z + 14.0f);
  }
  CharacterLooks::show(decorations.feverEffect, true);
  host_.events().report("fever_start", {{"idbit", engine::event::integer(run_.beatCursor)},
                                        {"totalBeat", engine::event::integer(run_.beatCount)}});
  if (hintDue) host_.startRoutine(showHint());
}

void Fever::placeHintMarker(float z) {
  engine::SceneObject* markerTemplate = fever_.hintMarker;
  if (!markerTemplate) return;
  engine::Prefab copy{
      "hint marker",
      [markerTemplate](engine::World& w, engine::SceneObject* parent) -> engine::SceneObject& {
        engine::SceneObject& marker = w.createObject(markerTemplate->name(), parent);
        // The template's world scale is used, so scaling by its parents is carried over to the
        // copy.
        marker.setLocalScale(markerTemplate->lossyScale());
        if (auto* look = markerTemplate->getComponent<engine::MeshRenderer>())
          marker.addComponent<engine::MeshRenderer>(look->mesh, look->sharedMaterial());
        return marker;
      }};
  engine::SceneObject& marker = host_.world().instantiate(copy);
  marker.setActive(true);
  marker.setPosition({0.0f, 0.8f, z});
  marker.setRotation(engine::identityRotation());
}

void Fever::confirmFever() {
  run_.feverOn = true;
  if (trackBuilder_.timingRing) trackBuilder_.timingRing->setPosition({0.0f, 0.0f, 0.0f});
}

void Fever::changeCaption() {
  if (engine::SceneObject* caption = trackBuilder_.feverCaption)
    if (auto* animator = caption->getComponent<engine::UiAnimator>())
      animator->setTrigger("change");
}

// Has to be called once for each arrival. With a fever length of 5, the third arrival starts the
// caption's delay and the fifth ends the fever.
void Fever::arrivedInFever() {
  ++arrivals_;
  if (arrivals_ == beatTrack_.feverLength() - 2)
    host_.invoke("delayFever", 0.1f, [this] { changeCaption(); });
  if (arrivals_ == beatTrack_.feverLength()) TurnOffGodMode();
}

void Fever::TurnOffGodMode() {
  if (fever_.starburst) fever_.starburst->simulationSpeed = 2.0f;
  looks_.play(1);
  run_.feverOn = false;
  const CharacterDecorations& decorations = looks_.decorations();
  CharacterLooks::show(decorations.feverAura, false);
  // The judged item is null here if it has already been collected.
  checkpoint_.take(judging_.judgedItem());
  if (fever_.character)
    host_.world()
        .tweens()
        .scale(*fever_.character, engine::vec3(49.0f), 1.0f)
        .ease(engine::Ease::Linear);
  CharacterLooks::show(decorations.feverLook, false);
  CharacterLooks::show(decorations.normalLook, true);
  if (trackBuilder_.feverCaption) trackBuilder_.feverCaption->setActive(false);
  hud_.emptyMeter();
  CharacterLooks::show(decorations.feverEffect, false);
  host_.events().report("fever_end");
}

engine::Routine Fever::showHint() {
  // A fever that starts after the last arrival has no next beat to wait for: show the hint at
  // once rather than reading past the end of the gaps.
  co_await engine::waitSeconds(beatTrack_.gapBefore(run_.beatCursor));
  placeHintMarker(host_.object().position().z + 14.0f);
  host_.events().report("hint_freeze");
  // Song, time scale and movement are stopped together and released together below. A pause during
  // the freeze saves this stopped state and restores it, so resuming does not end the freeze
  // early.
  beatTrack_.PauseMusic();
  host_.world().time().setTimeScale(0.0f);
  run_.moving = false;
  // The freeze lasts a second of real time the run was not paused: a pause meanwhile holds the
  // freeze too, which runs out its rest once the pause is over.
  const double frozenAt = host_.time().unscaledTime();
  const double pausedBefore = run_.pausedSeconds;
  // Seconds spent paused push the end back by as much: frozen at 50.0 with a pause of 3 s, the run
  // goes on at 54.0.
  co_await engine::waitRealSeconds(1.0);
  auto freezeOver = [this, frozenAt, pausedBefore] {
    const double due = frozenAt + 1.0 + (run_.pausedSeconds - pausedBefore);
    return !run_.paused && host_.time().unscaledTime() + 1e-6 >= due;
  };
  if (!freezeOver()) co_await engine::waitUntil(freezeOver);
  run_.moving = true;
  beatTrack_.PlayMusic();
  host_.world().time().setTimeScale(1.0f);
  // Written last, so a hint that never got this far is still due at the next fever.
  host_.settings().setInt(prefs_key::kLandau, 1);
}
