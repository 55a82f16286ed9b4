#pragma once
// A countdown ring of segments, each an image. When enabled every segment from the third on goes
// unlit, then one more lights every 0.35 s until the last is lit; the first two stay as the scene
// drew them. Hiding the ring stops the count; showing it again starts over.

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/sprite.h"

namespace engine {
class Image;
}

class AnimCount : public engine::Component {
 public:
  static constexpr double kStepSeconds = 0.35;

  // Scene inputs.
  std::vector<engine::Image*> segments;  // round the ring, in the order they light
  std::shared_ptr<engine::Sprite> litSprite;
  std::shared_ptr<engine::Sprite> unlitSprite;

  // The segment the count lights at its next step.
  int nextToLight() const { return nextToLight_; }

 protected:
  void onEnable() override;

 private:
  engine::Routine countDown();
  void setSegment(int index, const std::shared_ptr<engine::Sprite>& sprite);

  int nextToLight_ = 1;
};
