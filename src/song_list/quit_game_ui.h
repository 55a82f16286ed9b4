#pragma once
// The handler of a control that leaves the game through the exit scene.

#include "engine/component.h"

class QuitGameUI : public engine::Component {
 public:
  void QuitGame();
};
