/*
 * Keeps an image's fill share within 0..1 and sizes its rectangle from its sprite.
 */
#include "engine/ui_image.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "engine/ui_rect.h"

namespace engine {

void Image::setFillAmount(float amount) {
  // NaN would pass through std::clamp unchanged, so it becomes 0 first.
  fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::setNativeSize() {
  if (!sprite) return;
  UiRect* rect = object().getComponent<UiRect>();
  if (!rect) rect = &object().addComponent<UiRect>();
  rect->setSize(sprite->pixelSize());
}

}  // namespace engine
