#pragma once
// The audio calibration screen (build index 4, "Calibration"), as code: a big tap pad under a
// count-in number, the prompt, the offset found, the taps counted, and redo, reset and back
// buttons, driven by the CalibrationController with the music player's metronome sound.

namespace engine {
class World;
}

namespace scenes {

inline constexpr int kCalibrationScene = 4;
inline constexpr const char* kCalibrationSceneName = "Calibration";

void buildCalibrationScene(engine::World& world);

}  // namespace scenes
