#pragma once
// A countdown ring: the children of its object are the ring's segments, each with an image on
// its first child. When enabled every segment from the third on goes unlit, then one more lights
// every 0.35 s until the last is lit; the first two stay as the scene drew them. Hiding the ring
// stops the count; showing it again starts over.

#include <memory>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/sprite.h"

class AnimCount : public engine::Component {
 public:
  static constexpr double kStepSeconds = 0.35;

  std::shared_ptr<engine::Sprite> spVongDo;     // lit
  std::shared_ptr<engine::Sprite> spVongTrang;  // unlit
  int index = 1;

 protected:
  void onEnable() override;

 private:
  engine::Routine delayAnimCount();
  void setSegment(int child, const std::shared_ptr<engine::Sprite>& sprite);
};
