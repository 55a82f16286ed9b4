/*
 * Adds one fixed turn per drawn frame and never reads the clock.
 */
#include "widgets/ball_ui.h"

#include "engine/scene_object.h"

void BallUi::onFrame() {
  object().rotate({0.0f, 0.0f, speed}, engine::Space::Self);
}
