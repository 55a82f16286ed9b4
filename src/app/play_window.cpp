/*
 * Runs the game in a window from set-up to exit status. The window comes first, then the replay
 * file and its writer, the session, the sound, and last the loop that draws on all of them frame
 * by frame. When a replay is asked for, the recorder wraps the world's audio device and is also
 * handed to the loop. After the last frame the summary is printed, and output that could not be
 * written makes the status an error.
 */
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
#include "app/render_scale_choice.h"
#include "app/replay_audio.h"
#include "app/replay_file.h"
#include "app/window_loop.h"
#include "app/window_sound.h"
#include "catalogue/player_prefs_controller.h"
#include "engine/app_services.h"
#include "platform/frame_clock.h"
#include "platform/frame_pacer.h"
#include "platform/sdl_platform_services.h"
#include "platform/window_events.h"
#include "services/web_address.h"

namespace pulserun {

int playInWindow(const PlayOptions& options, GameRequest& request, std::string_view command,
                 std::ostream& out, std::ostream& err) {
  std::unique_ptr<GameWindow> view = openGameWindow(options.window(), command, err);
  if (!view) return kBadArguments;

  // Made with the window: the first frame counts from here.
  platform::FrameClock clock;
  platform::FramePacer pacer;
  platform::WindowEvents events(*view->window);
  platform::SdlPlatformServices services(
      events.gamepads(), [](const std::string& url) { return webAddressProblem(url).empty(); });
  // Declared before the writer, and both before the session, so they are destroyed after it: the
  // world's recording audio device is built on the writer.
  std::ofstream recordFile;
  std::unique_ptr<ReplayWriter> recorder;
  if (!options.record.empty()) {
    recordFile.open(options.record);
    if (!recordFile) {
      err << command << ": cannot write the replay to '" << options.record.string() << "'\n";
      return kBadArguments;
    }
    recorder = std::make_unique<ReplayWriter>(recordFile);
    // Written before the session is given the store, so it holds the entries the run begins with.
    recorder->header(options.replayArgs, request.store->entries());
  }
  // The ads run on a clock of their own, as a real network's do, and wait for their close button.
  // A recorded session settles them on the game's time instead, so a replay meets them again.
  GameSession session(options, request.events,
                      AdTiming{.steadyClock = recorder == nullptr, .closeAtEnd = false}, &services);
  engine::World& world = session.world();
  const WindowSound sound = installWindowSound(world, command, err);
  if (recorder) {
    // Wraps the device already in the world, so this has to follow installWindowSound.
    std::unique_ptr<engine::AudioDevice> heard = world.takeAudioDevice();
    world.setAudioDevice(std::make_unique<RecordingAudioDevice>(std::move(heard), *recorder));
  }
  world.screen() = view->window->drawableSize();
  session.setAdCloseButton([&world] { return adCloseButton(world.screen()); });
  session.start(request.songs, request.store, std::move(request.script),
                std::move(request.deployment), request.analytics);
  if (recorder) recorder->flushAudio();

  WindowLoop loop({.window = *view->window,
                   .renderer = &view->renderer,
                   .events = events,
                   .session = session,
                   .sound = sound,
                   .recorder = recorder.get()},
                  std::move(clock), std::move(pacer));
  loop.useRenderScale(chooseRenderScale(options, request.store, true, command, err));
  // The settings screen's window rows act on this loop; the stored choices apply from the start
  // (fullscreen asked for on the command line stays on).
  world.appServices().provide<engine::DisplayControls>(loop);
  if (PlayerPrefsController::fullscreen()) loop.setFullscreen(true);
  loop.setFramePacing(PlayerPrefsController::framePacing());
  auto stalls = options.stalls;
  std::sort(stalls.begin(), stalls.end());
  std::size_t nextStall = 0;
  while (loop.playFrame()) {
    // At most one stall a frame: (2, 1) and (2, 0.5) sort by time, then length, so the first frame
    // to reach 2 s sleeps 0.5 s and the next one 1 s. The 1e-9 absorbs rounding in the game time.
    if (nextStall < stalls.size() && world.time().time() + 1e-9 >= stalls[nextStall].first)
      std::this_thread::sleep_for(std::chrono::duration<double>(stalls[nextStall++].second));
    if (session.quitRequested()) {
      session.stream().write("quit");
      break;
    }
    // Checked after a frame has played, so even a limit of 0 plays one.
    if (options.until && world.time().time() + 1e-9 >= *options.until) break;
  }
  // The loop is a local, so the services must let go of it before it goes out of scope.
  world.appServices().withdraw<engine::DisplayControls>(loop);
  session.stopListening();
  out << session.summary().dump() << "\n";
  std::string why = unwrittenOutput(request, options);
  if (why.empty()) why = unwrittenFile(recordFile, "the replay", options.record);
  if (!why.empty()) {
    err << command << ": " << why << "\n";
    return kBadArguments;
  }
  return 0;
}

}  // namespace pulserun
