#pragma once
// One frame of the game in the window: the loop's side of it (each real frame advances the World,
// the sound is held while the game is in the background), the World's latest state drawn with,
// while the local ad network has a full-screen ad on show, the ad panel over it; and where that
// panel's close button is, so a tap there closes the ad.

#include <array>

#include "engine/input.h"
#include "platform/main_loop.h"

namespace engine {
class World;
}
namespace platform {
class PausableAudioDevice;
}
namespace render {
class Renderer;
}
class LocalAdNetwork;

namespace pulserun {

// The loop's advance and pause steps for `world`; `sound` may be null (the game plays silent).
// The caller adds drawing and the mute key.
platform::MainLoop::Game loopGame(engine::World& world, platform::PausableAudioDevice* sound);

void drawGameFrame(render::Renderer& renderer, engine::World& world, engine::Screen drawable,
                   const LocalAdNetwork& ads);

// The ad panel's close button in screen pixels from the bottom-left: x, y, width, height.
std::array<float, 4> adCloseButton(engine::Screen drawable);

}  // namespace pulserun
