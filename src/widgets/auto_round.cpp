/*
 * Each frame turns the object by a step scaled to frame time, after an upright start.
 */
#include "widgets/auto_round.h"

#include "engine/frame_time.h"
#include "engine/scene_object.h"

void AutoRound::onEnable() {
  object().setEulerAnglesWorld({0.0f, 0.0f, 0.0f});
}

void AutoRound::onFrame() {
  if (spinning_) object().rotate(axis * speed * time().deltaTime(), engine::Space::Self);
}
