#pragma once
// Death, revival and the win. A dancer that trips the character kills it: the run stops, and 3 s
// later the result flow takes over (the continue offer after the first death of the run, the
// result panel after a later one). A continue puts the runner back at the committed checkpoint
// and starts the music again there. Arriving at the last beat wins: the goal stays behind, the
// character cheers, and 4.7 s later the result panel opens.

#include <functional>
#include <utility>

#include "engine/routine.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine
namespace Observer {
class EventDispatcher;
}
class CharacterLooks;
class Checkpoint;
class ControlMusic;
class Fever;
class RunEffects;
class SpawnObject;
struct RunState;

class DeathRevivalWin {
 public:
  // The runner's decorations at the run's ends, and the goal.
  struct Marks {
    engine::SceneObject* startDecoration = nullptr;
    engine::SceneObject* endDecoration = nullptr;
    engine::SceneObject* fallenMarker = nullptr;  // shown while the character lies fallen
    engine::SceneObject* goalArch = nullptr;
    engine::SceneObject* goalFlag = nullptr;    // the goal's confetti, shown at the win
    engine::SceneObject* goalHolder = nullptr;  // the goal stays under it when the runner stops
  };
  // Where the result flow takes over; the scene's builder wires them.
  struct Handover {
    std::function<void()> offerContinue;  // the first death of the run
    std::function<void()> showResult;     // a later death, or the win
  };

  DeathRevivalWin(engine::Component& host, RunState& run, ControlMusic& beatTrack,
                  SpawnObject& trackBuilder, Observer::EventDispatcher& bus, Checkpoint& checkpoint,
                  Fever& fever, CharacterLooks& looks, RunEffects& effects, const Marks& marks,
                  Handover handover);

  void MainDie();
  // The continue was paid for: the runner is back at the checkpoint, the groups reset, all still.
  void ReadyRevival();
  // The tap that follows: the run and the music go on.
  void Revival();
  void Win();

  // Deaths handed over to the result flow: only the first is offered a continue.
  int continueOffersUsed() const { return continueOffersUsed_; }

 private:
  engine::Routine handOverAfterDeath();
  // Once the gap before the beat in front has passed, the group in front starts its approach.
  engine::Routine restartApproach();
  engine::Routine winSequence();

  engine::Component& host_;
  RunState& run_;
  ControlMusic& beatTrack_;
  SpawnObject& trackBuilder_;
  Observer::EventDispatcher& bus_;
  Checkpoint& checkpoint_;
  Fever& fever_;
  CharacterLooks& looks_;
  RunEffects& effects_;
  Marks marks_;
  Handover handover_;
  int continueOffersUsed_ = 0;
};
