#pragma once
// The audio calibration screen (build index 4, "Calibration"), as code: a big tap pad under a
// count-in number, the prompt, the offset found, the taps counted, and redo, reset and back
// buttons, driven by the CalibrationController with the music player's metronome sound.

#include "game/scene_indices.h"

namespace engine {
class World;
}

namespace scenes {

void buildCalibrationScene(engine::World& world);

}  // namespace scenes
