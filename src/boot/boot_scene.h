#pragma once
// The boot scene (build index 0), as code: the splash (the game's name over a spinning record
// and a pulsing glow, a loading hint with a spinner) and the Loadding controller, which opens the
// song list or the first run three seconds after the scene starts.

#include "game/scene_indices.h"

namespace engine {
class World;
}

namespace scenes {

void buildBootScene(engine::World& world);

}  // namespace scenes
