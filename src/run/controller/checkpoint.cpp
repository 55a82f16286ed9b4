/*
 * Keeps two snapshots of song time and host position: `take` overwrites the taken one, and a
 * delayed routine copies it to the committed one unless the character is down by then.
 */
#include "run/controller/checkpoint.h"

#include "engine/component.h"
#include "engine/scene_object.h"
#include "run/base/run_state.h"
#include "run/track/control_music.h"

Checkpoint::Checkpoint(engine::Component& host, const RunState& run, const ControlMusic& beatTrack)
    : host_(host), run_(run), beatTrack_(beatTrack) {}

void Checkpoint::take(engine::SceneObject* judgedItem) {
  takenWithItem_ = judgedItem;
  takenTime_ = static_cast<float>(beatTrack_.songTime());
  takenPlace_ = host_.object().position();
  host_.startRoutine(commitSoon());
}

engine::Routine Checkpoint::commitSoon() {
  co_await engine::waitSeconds(0.2);
  if (!run_.dead) {
    committedTime_ = takenTime_;
    committedPlace_ = takenPlace_;
  }
}

void Checkpoint::hideItemTakenSinceCommit() {
  // A commit copies the time unchanged, so an exact comparison tells whether the last take was
  // committed.
  if (committedTime_ != takenTime_ && takenWithItem_) takenWithItem_->setActive(false);
}
