#pragma once
// The beat-map screen (build index 5), as code: the song's name and map, the waveform with its
// beats and playhead, the edit controls, save and back, re-analyse and remove (with a panel that
// asks first), driven by the BeatMapController.

#include "game/scene_indices.h"

namespace engine {
class World;
}

namespace scenes {

void buildBeatMapScene(engine::World& world);

}  // namespace scenes
