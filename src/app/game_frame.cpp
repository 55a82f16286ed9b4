/*
 * Translates the ad network's state into the plain panel values the renderer takes, and asks the
 * renderer's side for the close button's place.
 */
#include "app/game_frame.h"

#include <optional>

#include "engine/world.h"
#include "render/renderer.h"
#include "services/local_ad_network.h"

namespace pulserun {

void drawGameFrame(render::Renderer& renderer, engine::World& world, engine::Screen drawable,
                   const LocalAdNetwork& ads) {
  // Read once, so the test and the panel's fields describe the same ad.
  const std::optional<LocalAdNetwork::ShownAd> shown = ads.shownAd();
  if (!shown) {
    renderer.drawFrame(world, drawable.width, drawable.height);
    return;
  }
  const render::AdPanel panel{.rewarded = shown->format == ads::AdFormat::Rewarded,
                              .secondsLeft = shown->secondsLeft,
                              .finished = shown->finished};
  // The panel is a local: its pointer is good only during this call.
  renderer.drawFrame(world, drawable.width, drawable.height, &panel);
}

std::array<float, 4> adCloseButton(engine::Screen drawable) {
  return render::adCloseButton(drawable.width, drawable.height);
}

}  // namespace pulserun
