#pragma once
// A spinner that never stops: `speed` degrees about its own z axis every frame, however long the
// frame was (a loading mark that turns faster on a faster screen).

#include "engine/component.h"

class BallUi : public engine::Component {
 public:
  float speed = 2.0f;

 protected:
  void onFrame() override;
};
