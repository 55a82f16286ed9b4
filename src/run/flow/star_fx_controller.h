#pragma once
// The result panel's stars: when enabled, all hidden; then star k shows k × delay seconds later,
// up to `ea` stars; the reveal ends one delay after the last.

#include <array>

#include "engine/component.h"

class starFxController : public engine::Component {
 public:
  std::array<engine::SceneObject*, 3> starFX{};
  int ea = 0;
  int currentEa = 0;
  float delay = 0.3f;
  float currentDelay = 0.0f;
  bool isEnd = false;

 protected:
  void onEnable() override;
  void onFrame() override;
};
