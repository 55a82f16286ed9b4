/*
 * Connects the World to the window's loop and draws it. loopGame builds the callbacks that advance
 * the World and hold or resume the sound; drawGameFrame renders the current state and adds the ad
 * panel when the ad network reports an ad on show.
 */
#include "app/game_frame.h"

#include <algorithm>
#include <optional>

#include "audio/openal_device.h"
#include "engine/world.h"
#include "platform/pausable_audio_device.h"
#include "render/renderer.h"
#include "services/local_ad_network.h"

namespace pulserun {

platform::MainLoop::Game loopGame(engine::World& world, platform::PausableAudioDevice* sound) {
  platform::MainLoop::Game game;
  // Null both for a silent game and for a device that is not OpenAL; the song is then not put back
  // in step after a long frame.
  auto* openAl = sound ? dynamic_cast<audio::OpenAlDevice*>(&sound->device()) : nullptr;
  // The World is captured by reference, so it must outlive the returned callbacks.
  game.advance = [&world, openAl](double seconds, engine::Screen drawable) {
    world.screen() = drawable;
    // A frame longer than the World catches up on is a stop the game carries on from: the song
    // is put back in step with it.
    if (openAl) openAl->beginFrame(seconds, std::min(seconds, engine::World::kMaxCatchUp));
    world.advance(seconds);
  };
  game.paused = [sound](bool paused) {
    if (!sound) return;
    if (paused)
      sound->pause();
    else
      sound->resume();
  };
  return game;
}

void drawGameFrame(render::Renderer& renderer, engine::World& world, engine::Screen drawable,
                   const LocalAdNetwork& ads) {
  const std::optional<LocalAdNetwork::ShownAd> shown = ads.shownAd();
  if (!shown) {
    renderer.drawFrame(world, drawable.width, drawable.height);
    return;
  }
  const render::AdPanel panel{.rewarded = shown->format == ads::AdFormat::Rewarded,
                              .secondsLeft = shown->secondsLeft,
                              .finished = shown->finished};
  renderer.drawFrame(world, drawable.width, drawable.height, &panel);
}

std::array<float, 4> adCloseButton(engine::Screen drawable) {
  return render::adCloseButton(drawable.width, drawable.height);
}

}  // namespace pulserun
