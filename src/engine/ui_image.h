#pragma once
// A UI image: a sprite tinted by a colour, drawn into its UiRect, optionally only partly (a filled
// image shows the share fillAmount of itself, as progress bars and meters do). Images catch
// pointers by default.

#include <memory>

#include "engine/sprite.h"
#include "engine/ui_graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public UiGraphic {
 public:
  Image() : UiGraphic(true) {}
  explicit Image(std::shared_ptr<Sprite> sprite) : UiGraphic(true), sprite(std::move(sprite)) {}

  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Where the fill starts: for Horizontal 0 left, 1 right; for Vertical 0 bottom, 1 top; for
  // radial fills the corner or edge counted clockwise from the bottom.
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  // The shown share, 0..1; a value outside is clamped.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);

  // Sizes the object's UiRect (made if missing) to the sprite's size in pixels; without a sprite,
  // nothing changes.
  void setNativeSize();

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
