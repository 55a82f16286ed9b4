/*
 * Reveals stars one by one on a countdown that restarts after each step, with onEnable resetting
 * the sequence for another showing.
 */
#include "run/flow/star_fx_controller.h"

#include "engine/frame_time.h"
#include "engine/scene_object.h"

void starFxController::onEnable() {
  for (engine::SceneObject* star : stars)
    if (star) star->setActive(false);
  shown_ = 0;
  finished_ = false;
  untilNext_ = delay;
}

void starFxController::onFrame() {
  if (finished_) return;
  untilNext_ -= time().deltaTime();
  if (untilNext_ > 0.0f) return;
  if (shown_ == toShow_) {
    finished_ = true;
    shown_ = 0;
    untilNext_ = delay;
    return;
  }
  untilNext_ = delay;
  // A count above the array's three stars still uses up its steps, but shows nothing for them.
  if (shown_ >= 0 && shown_ < static_cast<int>(stars.size()) &&
      stars[static_cast<std::size_t>(shown_)])
    stars[static_cast<std::size_t>(shown_)]->setActive(true);
  ++shown_;
}
