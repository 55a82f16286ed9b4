#pragma once
// One crowd dancer of a beat group. A dancer wears the run's dancer texture, switches its clip on
// the run's bus events, falls over when it trips the runner, and is knocked flying when the runner
// sweeps it away in fever or while shielded by a soda can.

#include "engine/animation_player.h"
#include "engine/component.h"
#include "engine/renderer.h"

class Enemy : public engine::Component {
 public:
  engine::AnimationPlayer* anim = nullptr;
  bool check = false;  // fallen over after tripping the runner; cleared by the group's reset
  bool isGod = false;  // in a group's fever layout: can be knocked over
  engine::MeshRenderer* renderer = nullptr;
  engine::vec3 moveDirection{0.0f};

  // Knocked over in fever: burst, "Combo x<n>" and a point.
  void EnemyDie();
  // Knocked away by a shielded runner: burst only, no text or score.
  void EatItem();
  // Trips the runner and falls.
  void Fall();
  void ChangeDance();
  void ChangeRun();
  void ChangeIdle();

 protected:
  void onStart() override;

 private:
  void knockAway();
};
