#pragma once
// One crowd dancer of a beat group. A dancer wears the run's dancer texture, switches its clip on
// the run's bus events, falls over when it trips the runner, and is knocked flying when the runner
// sweeps it away in fever or while shielded by a soda can.

#include "engine/animation_player.h"
#include "engine/component.h"
#include "engine/renderer.h"

namespace Observer {
class EventDispatcher;
}
class SpawnObject;
class UIGamePlayController;

class Enemy : public engine::Component {
 public:
  // Scene inputs: the run's parts the dancer hears and uses, and the character whose place a
  // combo's popup takes.
  Observer::EventDispatcher* bus = nullptr;
  SpawnObject* trackBuilder = nullptr;
  UIGamePlayController* hud = nullptr;
  const engine::SceneObject* character = nullptr;
  // The warm ring the dancer stands in, which says "keep clear"; it goes when the
  // dancer falls or is knocked away.
  engine::SceneObject* dangerRing = nullptr;

  // Knocked over in fever: burst, "Combo x<n>" and a point.
  void EnemyDie();
  // Knocked away by a shielded runner: burst only, no text or score.
  void EatItem();
  // Trips the runner and falls.
  void Fall();
  void ChangeDance();
  void ChangeRun();
  void ChangeIdle();
  // A fever line-up takes the dancer: it can be knocked over.
  void joinFeverLine() { inFeverLine_ = true; }
  // A group's reset: back on its feet, out of any fever line.
  void rejoinCrowd() {
    fallen_ = false;
    inFeverLine_ = false;
  }

  bool fallen() const { return fallen_; }
  bool inFeverLine() const { return inFeverLine_; }
  engine::AnimationPlayer* animation() const { return animation_; }
  engine::MeshRenderer* renderer() const { return renderer_; }

 protected:
  void onStart() override;

 private:
  void knockAway();

  engine::AnimationPlayer* animation_ = nullptr;
  engine::MeshRenderer* renderer_ = nullptr;
  bool fallen_ = false;       // fallen over after tripping the runner; cleared by the group's reset
  bool inFeverLine_ = false;  // in a group's fever layout: can be knocked over
};
