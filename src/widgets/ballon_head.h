#pragma once
// An endless spin: from the scene's start its object turns once around z, clockwise, every two
// seconds, evenly.

#include "engine/component.h"

class BallonHead : public engine::Component {
 protected:
  void onStart() override;
};
