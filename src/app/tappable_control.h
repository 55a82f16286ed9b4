#pragma once
// Finding an on-screen control as a player would see it, for the bots, scripted clicks and the
// keys that press a screen's default control.

#include <optional>
#include <string>

#include "engine/transform_math.h"

namespace engine {
class World;
class PointerDispatcher;
}  // namespace engine

namespace pulserun {

// The control bound to `handler` (in song row `row`, when given) that a player could tap now:
// shown, usable, on screen and not covered by anything else. Returns its screen centre.
std::optional<engine::vec2> tappable(engine::World& world, engine::PointerDispatcher& pointer,
                                     const std::string& handler, std::optional<int> row);

// The pointer dispatcher of the scene on show, or null when it has no UI.
engine::PointerDispatcher* findPointer(engine::World& world);

}  // namespace pulserun
