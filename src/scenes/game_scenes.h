#pragma once
// The game's five scenes by their build indices: boot 0, the song list 1, the run 2, the exit 3
// and the audio calibration 4.

namespace engine {
class World;
}

namespace scenes {

void registerGameScenes(engine::World& world);

}  // namespace scenes
