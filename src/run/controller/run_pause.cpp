/*
 * Stops and restarts a run by saving the time scale and whether the song played, then restoring
 * exactly those.
 */
#include "run/controller/run_pause.h"

#include "engine/component.h"
#include "engine/game_events.h"
#include "engine/world.h"
#include "run/base/run_state.h"
#include "run/track/control_music.h"

RunPause::RunPause(engine::Component& host, RunState& run, ControlMusic& beatTrack)
    : host_(host), run_(run), beatTrack_(beatTrack) {}

void RunPause::pause() {
  // A second pause would save the stopped state over the real one, and resume would then restore a
  // time scale of 0.
  if (run_.paused) return;
  run_.paused = true;
  engine::FrameTime& time = host_.world().time();
  timeScaleBefore_ = time.timeScale();
  time.setTimeScale(0.0f);
  songWasPlaying_ = beatTrack_.songPlaying();
  if (songWasPlaying_) beatTrack_.PauseMusic();
  host_.events().report(
      "pause", {{"idbit", engine::event::integer(run_.beatCursor)},
                {"musicTime", engine::event::real(static_cast<float>(beatTrack_.songTime()))}});
}

void RunPause::resume() {
  if (!run_.paused) return;
  run_.paused = false;
  host_.world().time().setTimeScale(timeScaleBefore_);
  // A song already stopped before the pause stays stopped.
  if (songWasPlaying_) beatTrack_.ResumeMusic();
  host_.events().report(
      "resume", {{"idbit", engine::event::integer(run_.beatCursor)},
                 {"musicTime", engine::event::real(static_cast<float>(beatTrack_.songTime()))}});
}

void RunPause::leave() {
  run_.paused = false;
  host_.world().time().setTimeScale(1.0f);
}

// Fever's hint adds this total's growth to the end of its freeze.
void RunPause::count(double realSeconds) {
  run_.pausedSeconds += realSeconds;
}
