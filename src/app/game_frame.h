#pragma once
// How a frame of the game is drawn: the World's latest state with, while the local ad network has
// a full-screen ad on show, the ad panel over it; and where that panel's close button is, so a
// tap there closes the ad.

#include <array>

#include "engine/input.h"

namespace engine {
class World;
}
namespace render {
class Renderer;
}
class LocalAdNetwork;

namespace pulserun {

void drawGameFrame(render::Renderer& renderer, engine::World& world, engine::Screen drawable,
                   const LocalAdNetwork& ads);

// The ad panel's close button in screen pixels from the bottom-left: x, y, width, height.
std::array<float, 4> adCloseButton(engine::Screen drawable);

}  // namespace pulserun
