#pragma once
// The boot scene (build index 0), as code: the splash (the game's name over a spinning record
// and a pulsing glow, a loading hint with a spinner) and the Loadding controller, which opens the
// song list or the first run three seconds after the scene starts.

namespace engine {
class World;
}

namespace scenes {

inline constexpr int kBootScene = 0;

void buildBootScene(engine::World& world);

}  // namespace scenes
