#include "app/play_window.h"

#include <memory>
#include <string>

#include "app/game_frame.h"
#include "app/game_session.h"
#include "app/game_window.h"
#include "audio/openal_device.h"
#include "platform/main_loop.h"
#include "platform/pausable_audio_device.h"
#include "platform/sdl_platform_services.h"
#include "services/web_address.h"

namespace pulserun {

namespace {

// The window's sound; without a device the game plays silent on the virtual clock.
platform::PausableAudioDevice* installSound(engine::World& world, std::string_view command,
                                            std::ostream& err) {
  std::string error;
  auto device = audio::OpenAlDevice::open(
      [&err, command](const std::string& message) { err << command << ": " << message << "\n"; },
      error);
  if (!device) {
    err << command << ": no sound: " << error << "; the game plays silent\n";
    return nullptr;
  }
  auto pausable = std::make_unique<platform::PausableAudioDevice>(std::move(device));
  platform::PausableAudioDevice* sound = pausable.get();
  world.setAudioDevice(std::move(pausable));
  return sound;
}

}  // namespace

int playInWindow(const PlayOptions& o, GameRequest& r, std::string_view command, std::ostream& out,
                 std::ostream& err) {
  platform::WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.fullscreen = o.fullscreen;
  std::unique_ptr<GameWindow> view = openGameWindow(wo, command, err);
  if (!view) return kBadArguments;

  platform::MainLoop loop(*view->window);
  platform::SdlPlatformServices services(
      loop.gamepads(), [](const std::string& url) { return webAddressProblem(url).empty(); });
  // The ads run on a clock of their own, as a real network's do, and wait for their close button.
  GameSession session(o, r.events, AdTiming{.steadyClock = true, .closeAtEnd = false}, &services);
  engine::World& world = session.world();
  platform::PausableAudioDevice* sound = installSound(world, command, err);
  world.screen() = view->window->drawableSize();
  session.setPlayerInput([&loop](double seconds) { return loop.input().takeStep(seconds); },
                         [&world] { return adCloseButton(world.screen()); });
  session.start(r.songs, r.store, std::move(r.script), std::move(r.deployment), r.analytics);

  platform::MainLoop::Game game;
  game.advance = [&world](double seconds, engine::Screen drawable) {
    world.screen() = drawable;
    world.advance(seconds);
  };
  game.draw = [&](engine::Screen drawable) {
    drawGameFrame(view->renderer, world, drawable, session.ads());
  };
  game.paused = [sound](bool paused) {
    if (!sound) return;
    if (paused)
      sound->pause();
    else
      sound->resume();
  };
  game.toggleMute = [sound] {
    auto* openAl = sound ? dynamic_cast<audio::OpenAlDevice*>(&sound->device()) : nullptr;
    if (openAl) openAl->setMuted(!openAl->muted());
  };
  while (loop.frame(game)) {
    if (session.quitRequested()) {
      session.stream().write("quit");
      break;
    }
    if (o.until && world.time().time() + 1e-9 >= *o.until) break;
  }
  session.stopListening();
  out << session.summary().dump() << "\n";
  return 0;
}

}  // namespace pulserun
