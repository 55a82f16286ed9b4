#include "run/flow/star_fx_controller.h"

#include "engine/frame_time.h"
#include "engine/scene_object.h"

void starFxController::onEnable() {
  for (engine::SceneObject* star : starFX)
    if (star) star->setActive(false);
  currentEa = 0;
  isEnd = false;
  currentDelay = delay;
}

void starFxController::onFrame() {
  if (isEnd) return;
  currentDelay -= time().deltaTime();
  if (currentDelay > 0.0f) return;
  if (currentEa == ea) {
    isEnd = true;
    currentEa = 0;
    currentDelay = delay;
    return;
  }
  currentDelay = delay;
  if (currentEa >= 0 && currentEa < static_cast<int>(starFX.size()) && starFX[currentEa])
    starFX[static_cast<std::size_t>(currentEa)]->setActive(true);
  ++currentEa;
}
