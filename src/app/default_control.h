#pragma once
// The controls a screen's keys press:
//   confirm (space, enter, the gamepad's A): tap to play, the song list's centre play button, tap
//     to continue or the continue offer's button, the result panel's next song (else its
//     replay), the audio calibration's tap pad, the beat map's TAP and the first run's how-to-play
//     card's GOT IT;
//   retry (R, the gamepad's X): the result panel's replay, the audio calibration's redo, the beat
//     map's SAVE, the song list's ADD;
//   reset (Backspace, Delete, the gamepad's Y): the audio calibration's reset, the beat map's
//     UNDO, the song list's SETTINGS.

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

enum class KeyControl { Confirm, Retry, Reset };

// The first of the controls `key` presses that a player could tap now, or nothing.
std::optional<ControlOnScreen> keyControl(KeyControl key, engine::World& world,
                                          engine::PointerDispatcher& pointer);

// The confirm key's control.
inline std::optional<ControlOnScreen> defaultControl(engine::World& world,
                                                     engine::PointerDispatcher& pointer) {
  return keyControl(KeyControl::Confirm, world, pointer);
}

}  // namespace pulserun
