#pragma once
// A spinner that can be switched on and off (the song list's disc, the result panel's next-song
// disc): when enabled it stands upright again, and while `isRound` it turns about its own axes by
// `velocity` × `speed` degrees a second.

#include "engine/component.h"
#include "engine/transform_math.h"

class AutoRound : public engine::Component {
 public:
  bool isRound = false;
  float speed = 30.0f;
  engine::vec3 velocity{0.0f, 0.0f, -1.0f};

 protected:
  void onEnable() override;
  void onFrame() override;
};
