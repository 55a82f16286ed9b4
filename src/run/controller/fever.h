#pragma once
// Fever: a full star meter gives five beats in which the character grows and the next five groups'
// dancers run at it to be knocked over for combo points. The first fever of a player's life also
// shows the hint: markers on the track and a one-second freeze.

#include "engine/routine.h"

namespace engine {
class Component;
class ParticleEffect;
class SceneObject;
}  // namespace engine
class CharacterLooks;
class Checkpoint;
class ControlMusic;
class Judging;
class SpawnObject;
class UIGamePlayController;
struct RunState;

class Fever {
 public:
  // What the fever changes beyond the run's state and parts: the starburst's pace, the hint
  // marker copied along the track, and the character it scales.
  struct Looks {
    engine::ParticleEffect* starburst = nullptr;
    engine::SceneObject* hintMarker = nullptr;
    engine::SceneObject* character = nullptr;
  };

  Fever(engine::Component& host, RunState& run, ControlMusic& beatTrack, SpawnObject& trackBuilder,
        UIGamePlayController& hud, Judging& judging, Checkpoint& checkpoint, CharacterLooks& looks,
        const Looks& fever);

  void GodMode();
  void TurnOffGodMode();
  // An arrival in fever: the caption changes 0.1 s after the third but last, and the fever ends
  // at the last.
  void arrivedInFever();

  // Arrivals since the fever began.
  int arrivals() const { return arrivals_; }

 private:
  // 0.1 s in: the fever holds, and the timing ring is parked.
  void confirmFever();
  void changeCaption();
  // The first fever's hint, a beat after it starts.
  engine::Routine showHint();
  void placeHintMarker(float z);

  engine::Component& host_;
  RunState& run_;
  ControlMusic& beatTrack_;
  SpawnObject& trackBuilder_;
  UIGamePlayController& hud_;
  Judging& judging_;
  Checkpoint& checkpoint_;
  CharacterLooks& looks_;
  Looks fever_;
  int arrivals_ = 0;
};
