#include "engine/tween.h"

namespace engine {

void TweenManager::update(float) {}

}  // namespace engine
