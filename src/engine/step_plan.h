#pragma once
// How a real frame becomes World steps, worked out once a frame and handed to everything that
// follows it (the World, the sound): the game steps at most kStepSeconds at a time, so no arrival
// or judging window is skipped, and simulates at most kMaxCatchUp of a longer frame, so a stall
// (a debugger stop, a swapping machine) is a pause the run carries on from rather than seconds of
// play nobody saw.

namespace engine {

// The longest World step: a 60th of a second, the frame of the phone the game was made for.
inline constexpr double kStepSeconds = 1.0 / 60.0;
// The most real time one frame simulates; the rest of a longer frame is dropped.
inline constexpr double kMaxCatchUp = 0.25;

struct StepPlan {
  double realSeconds = 0.0;    // the real frame as measured
  double playedSeconds = 0.0;  // what the game simulates of it: at most kMaxCatchUp
  int steps = 0;               // equal steps of stepSeconds, each at most kStepSeconds
  double stepSeconds = 0.0;

  // Real time the game does not play: the rest of a stall.
  double droppedSeconds() const { return realSeconds - playedSeconds; }
};

// The plan for a real frame of `realSeconds`; a frame of no time (or not a number) takes no step.
StepPlan planSteps(double realSeconds);

}  // namespace engine
