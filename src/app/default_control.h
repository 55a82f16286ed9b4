#pragma once
// The control a screen's confirm key presses (space, enter, the gamepad's A): tap to play, the
// song list's centre play button, tap to continue or the continue offer's button, the result
// panel's next song (else its replay), and the audio calibration's tap pad.

#include <optional>
#include <string>

#include "engine/transform_math.h"

namespace engine {
class World;
class PointerDispatcher;
}  // namespace engine

namespace pulserun {

struct ControlOnScreen {
  std::string handler;
  engine::vec2 centre{0.0f};
};

// The first of those controls a player could tap now, or nothing.
std::optional<ControlOnScreen> defaultControl(engine::World& world,
                                              engine::PointerDispatcher& pointer);

}  // namespace pulserun
