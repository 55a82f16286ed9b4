#pragma once
// What the run controller's parts share about the run as it goes: whether the character is down,
// moves on, is in fever or has won, the beat cursor and the timing error, the speed, the groups
// passed and the completion. Only the run controller's parts change it; the rest of the scene is
// handed it to read (the head-up display the beat cursor, the result flow the completion).

#include <vector>

namespace engine {
class SceneObject;
}

// How a beat of the run went, for the result panel's chart and the run's history: its item
// caught Perfect or Good, a soda can taken, the item passed by, or the beat run in a fever (where
// no item is taken). A beat not reached yet, or the one the run ended on, is Open.
enum class BeatMark { Open, Perfect, Good, Soda, Missed, Fever };

struct RunState {
  // The character is down: before the tap, and from a death until its revival; nothing steers.
  bool dead = true;
  // The runner moves on: from the tap, except while the character is down or the first fever's
  // hint holds the run still.
  bool moving = false;
  bool feverOn = false;
  bool won = false;
  // The player paused the run (the pause screen or its count-in shows): the game's time and the
  // song stand still and nothing steers.
  bool paused = false;
  // Real seconds the run has stood paused so far; a wait in real time adds them on.
  double pausedSeconds = 0.0;
  // The next beat to arrive at, and the beats of the run (a fever may drop one ahead).
  int beatCursor = 0;
  int beatCount = 0;
  // How late the runner reached the last beat against the music, in seconds; early is below 0.
  float timingError = 0.0f;
  // How the speed follows the song (run/base/sync_rule.h); read from the store at the start.
  bool preciseSync = false;
  // Along the track, in world units a second; the beats' places are laid out for this speed.
  float forwardSpeed = 15.0f;
  // The group arrived at last and not yet back in the pool: a group goes back one arrival after
  // its own.
  std::vector<engine::SceneObject*> passedGroups;
  // The group arrived at last, from the second arrival on: a revival restarts its approach.
  engine::SceneObject* groupArrivedAt = nullptr;
  // A mark per beat of the run, in the beat cursor's order, and the beat cursor at each death.
  std::vector<BeatMark> beatMarks;
  std::vector<int> deathBeats;
  int continuesUsed = 0;  // revivals after a continue
  // The share of the run reached when it ended: the beats arrived at over the run's beats at a
  // death, 1 for a win.
  float completion = 0.0f;
};
