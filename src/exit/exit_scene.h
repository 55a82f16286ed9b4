#pragma once
// The exit scene (build index 3), as code: a thank-you screen and the ThankyouController, which
// asks for an interstitial and quits the application three seconds later.

#include "game/scene_indices.h"

namespace engine {
class World;
}

namespace scenes {

void buildExitScene(engine::World& world);

}  // namespace scenes
