/*
 * Hands the whole spin to one endless relative tween, so it needs no per-frame step.
 */
#include "widgets/ballon_head.h"

#include "engine/tween.h"
#include "engine/world.h"

void BallonHead::onStart() {
  world()
      .tweens()
      .rotate(object(), {0.0f, 0.0f, -360.0f}, 2.0f, engine::RotateMode::FullTurn)
      .relative()
      .ease(engine::Ease::Linear)
      .loops(-1, engine::LoopType::Restart);
}
