#pragma once
// The result panel's stars: when enabled, all hidden; then star k shows k × delay seconds later,
// up to the stars to show; the reveal ends one delay after the last.

#include <array>

#include "engine/component.h"

class starFxController : public engine::Component {
 public:
  std::array<engine::SceneObject*, 3> stars{};  // scene input
  float delay = 0.3f;                           // scene input

  // How many stars the reveal shows; the completion bar sets it as it fills.
  void setStarsToShow(int count) { toShow_ = count; }
  int starsToShow() const { return toShow_; }
  bool finished() const { return finished_; }

 protected:
  void onEnable() override;
  void onFrame() override;

 private:
  int toShow_ = 0;
  int shown_ = 0;
  float untilNext_ = 0.0f;
  bool finished_ = false;
};
