/*
 * Plays a recorded session again without a window and reports whether the game kept to it. The
 * recorded store, sound and input are in place before the session starts, since sound may be read
 * before the first frame. The frames then give only their time and screen, while the player's
 * steps come from one queue that all frames share.
 */
#include "app/replay_play.h"

#include <deque>
#include <memory>

#include "app/game_frame.h"
#include "app/game_request.h"
#include "app/game_session.h"
#include "app/replay_audio.h"

namespace pulserun {

namespace {

constexpr const char* kCommand = "pulserun sim";
constexpr int kBadRequest = 2;
constexpr int kLeftTheRecording = 3;

}  // namespace

int playReplay(SimOptions options, Replay replay, std::ostream& out, std::ostream& err) {
  // The progress is the recorded one, held in memory: the player's store is not touched. Their
  // folder still gives the songs they had imported.
  std::unique_ptr<GameRequest> request = prepareGame(options, kCommand, out, err, &replay.store);
  if (!request) return kBadRequest;

  GameSession session(options, request->events,
                      AdTiming{.steadyClock = false, .closeAtEnd = false});
  engine::World& world = session.world();
  auto device = std::make_unique<ReplayAudioDevice>(std::move(replay.audio));
  // This reference is taken before the device moves into the world, so that the loop can still ask
  // it whether the replay diverged.
  ReplayAudioDevice& sound = *device;
  world.setAudioDevice(std::move(device));

  std::deque<engine::PlayerStep> steps;
  for (ReplayFrame& frame : replay.frames)
    for (engine::PlayerStep& step : frame.steps) steps.push_back(std::move(step));
  bool ranOut = false;
  // When the game asks for more steps than were recorded, it gets an empty one, so that the
  // current frame can finish; ranOut then stops the loop.
  const GameSession::PlayerInput recordedPlayer = [&steps, &ranOut](double) {
    if (steps.empty()) {
      ranOut = true;
      return engine::PlayerStep{};
    }
    engine::PlayerStep step = std::move(steps.front());
    steps.pop_front();
    return step;
  };
  session.setAdCloseButton([&world] { return adCloseButton(world.screen()); });
  world.screen() = replay.frames.empty() ? engine::Screen{} : replay.frames.front().screen;
  session.start(request->songs, request->store, std::move(request->script),
                std::move(request->deployment), request->analytics);

  std::size_t played = 0;
  for (const ReplayFrame& frame : replay.frames) {
    world.screen() = frame.screen;
    session.advance(engine::planSteps(frame.seconds), recordedPlayer);
    ++played;
    if (session.quitRequested()) {
      session.stream().write("quit");
      break;
    }
    if (sound.diverged() || ranOut) break;
  }
  session.stopListening();
  out << session.summary().dump() << "\n";
  // Steps left over count as leaving the recording too: the game quit early, or took fewer steps
  // than the recorded one did.
  if (sound.diverged() || ranOut || !steps.empty()) {
    err << kCommand << ": the replay left its recording at frame " << played << " of "
        << replay.frames.size()
        << " (the game asked for other input or sound than the recorded session did)\n";
    return kLeftTheRecording;
  }
  return 0;
}

}  // namespace pulserun
