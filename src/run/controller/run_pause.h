#pragma once
// Pausing a run: the game's time and the song stop together, and go on together from where they
// stood. Whatever else held the run still at that moment (the first fever's freeze holds the song
// and the time, a death has stopped the song) is left as it was, so that it goes on holding after
// the pause ends.

namespace engine {
class Component;
}
class ControlMusic;
struct RunState;

class RunPause {
 public:
  RunPause(engine::Component& host, RunState& run, ControlMusic& beatTrack);

  // No-ops when already so.
  void pause();
  void resume();
  // The scene is left from the pause screen: time runs again for the next scene, the song stays
  // where it is (it goes with the scene).
  void leave();
  // Called each frame step while paused, with the step's real length.
  void count(double realSeconds);

 private:
  engine::Component& host_;
  RunState& run_;
  ControlMusic& beatTrack_;
  float timeScaleBefore_ = 1.0f;
  bool songWasPlaying_ = false;
};
