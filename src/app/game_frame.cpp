#include "app/game_frame.h"

#include <algorithm>

#include "render/renderer.h"
#include "services/local_ad_network.h"

namespace pulserun {

// Until the renderer draws the ad panel itself, the game is drawn alone and the close button
// sits in the top-right corner where the panel will put it.
void drawGameFrame(render::Renderer& renderer, engine::World& world, engine::Screen drawable,
                   const LocalAdNetwork& /*ads*/) {
  renderer.drawFrame(world, drawable.width, drawable.height);
}

std::array<float, 4> adCloseButton(engine::Screen drawable) {
  const float side = static_cast<float>(std::min(drawable.width, drawable.height)) * 0.15f;
  return {static_cast<float>(drawable.width) - side, static_cast<float>(drawable.height) - side,
          side, side};
}

}  // namespace pulserun
