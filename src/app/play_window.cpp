#include "app/play_window.h"

#include <algorithm>
#include <chrono>
#include <fstream>

#include <memory>
#include <string>
#include <thread>

#include "app/game_frame.h"
#include "app/game_session.h"
#include "app/game_window.h"
#include "app/replay_audio.h"
#include "app/replay_file.h"
#include "app/sound_switch.h"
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
  std::unique_ptr<GameWindow> view = openGameWindow(o.window(), command, err);
  if (!view) return kBadArguments;

  platform::MainLoop loop(*view->window);
  platform::SdlPlatformServices services(
      loop.gamepads(), [](const std::string& url) { return webAddressProblem(url).empty(); });
  std::ofstream recordFile;
  std::unique_ptr<ReplayWriter> recorder;
  if (!o.record.empty()) {
    recordFile.open(o.record);
    if (!recordFile) {
      err << command << ": cannot write the replay to '" << o.record.string() << "'\n";
      return kBadArguments;
    }
    recorder = std::make_unique<ReplayWriter>(recordFile);
    recorder->header(o.replayArgs, r.store->entries());
  }
  // The ads run on a clock of their own, as a real network's do, and wait for their close button.
  // A recorded session settles them on the game's time instead, so a replay meets them again.
  GameSession session(o, r.events,
                      AdTiming{.steadyClock = recorder == nullptr, .closeAtEnd = false}, &services);
  engine::World& world = session.world();
  platform::PausableAudioDevice* sound = installSound(world, command, err);
  if (recorder) {
    std::unique_ptr<engine::AudioDevice> heard = world.takeAudioDevice();
    world.setAudioDevice(std::make_unique<RecordingAudioDevice>(std::move(heard), *recorder));
  }
  world.screen() = view->window->drawableSize();
  session.setPlayerInput(
      [&loop, &recorder](double seconds) {
        platform::PlayerStep step = loop.input().takeStep(seconds);
        if (recorder) recorder->step(step);
        return step;
      },
      [&world] { return adCloseButton(world.screen()); });
  session.start(r.songs, r.store, std::move(r.script), std::move(r.deployment), r.analytics);
  if (recorder) recorder->flushAudio();

  platform::MainLoop::Game game = loopGame(world, sound);
  if (recorder) {
    game.advance = [advance = game.advance, &recorder](double seconds, engine::Screen drawable) {
      advance(seconds, drawable);
      recorder->endFrame(seconds, drawable);
    };
  }
  game.draw = [&](engine::Screen drawable) {
    drawGameFrame(view->renderer, world, drawable, session.ads());
  };
  game.toggleMute = [sound, &session] {
    switchSound(sound ? dynamic_cast<audio::OpenAlDevice*>(&sound->device()) : nullptr, session);
  };
  auto stalls = o.stalls;
  std::sort(stalls.begin(), stalls.end());
  std::size_t nextStall = 0;
  while (loop.frame(game)) {
    if (nextStall < stalls.size() && world.time().time() + 1e-9 >= stalls[nextStall].first)
      std::this_thread::sleep_for(std::chrono::duration<double>(stalls[nextStall++].second));
    if (session.quitRequested()) {
      session.stream().write("quit");
      break;
    }
    if (o.until && world.time().time() + 1e-9 >= *o.until) break;
  }
  session.stopListening();
  out << session.summary().dump() << "\n";
  std::string why = unwrittenOutput(r, o);
  if (why.empty()) why = unwrittenFile(recordFile, "the replay", o.record);
  if (!why.empty()) {
    err << command << ": " << why << "\n";
    return kBadArguments;
  }
  return 0;
}

}  // namespace pulserun
