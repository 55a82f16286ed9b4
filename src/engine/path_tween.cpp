/*
 * Builds a path tween from the component's current settings.
 */
#include "engine/path_tween.h"

#include "engine/world.h"

namespace engine {

TweenHandle PathTween::play() {
  // Ends the previous run, so a restart leaves no second tween of this component behind.
  tween_.kill();
  tween_ = world()
               .tweens()
               .movePath(object(), waypoints, duration, shape)
               .ease(ease)
               .delay(delay)
               .loops(loops)
               .relative(relative);
  return tween_;
}

}  // namespace engine
