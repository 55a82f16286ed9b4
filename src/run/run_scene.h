#pragma once
// The run scene (build index 2), as code: the runner with the character and its decorations, the
// beat track, the track builder with its ground ring and the pool "array1" of beat groups, the
// effect objects, the head-up display and the goal. The values an author would set in an editor
// are set here; docs/run-scene.md lists the tuned ones and why.

#include "game/scene_indices.h"
#include "run/base/track_geometry.h"

namespace engine {
class World;
}

namespace scenes {

void buildRunScene(engine::World& world);

}  // namespace scenes
