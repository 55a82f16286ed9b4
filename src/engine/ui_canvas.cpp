#include "engine/ui_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

float Canvas::scaleFactor() {
  ensureLaidOut();
  return scale_;
}

Rect Canvas::pixelRect() {
  ensureLaidOut();
  return {0.0f, 0.0f, static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
}

void Canvas::ensureLaidOut() {
  if (inLayout_) return;
  const Screen& screen = world().screen();
  if (laidOut_ && screen.width == screenWidth_ && screen.height == screenHeight_ &&
      laidOutReference_ == referenceSize && laidOutMatch_ == matchWidthOrHeight)
    return;
  inLayout_ = true;

  UiRect* rect = object().getComponent<UiRect>();
  if (!rect) rect = &object().addComponent<UiRect>();
  vec2 oldSize = laidOut_ ? rect->size() : rect->sizeDelta();

  screenWidth_ = std::max(1, screen.width);
  screenHeight_ = std::max(1, screen.height);
  float w = static_cast<float>(screenWidth_), h = static_cast<float>(screenHeight_);
  float byWidth = std::log2(w / std::max(1.0f, referenceSize.x));
  float byHeight = std::log2(h / std::max(1.0f, referenceSize.y));
  scale_ = std::exp2(byWidth + (byHeight - byWidth) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
  // A screen wider than the reference (a desktop window turned landscape) shows the whole
  // reference height, so nothing at the top or bottom is cut off; the sides get the spare room.
  if (byWidth > byHeight) scale_ = std::min(scale_, std::exp2(byHeight));

  // A canvas under another object is only a sorting group; the root one covers the screen.
  if (!object().parent()) {
    rect->setAnchor(vec2(0.5f));
    rect->setPivot(vec2(0.5f));
    rect->setSizeDelta({w / scale_, h / scale_});
    object().setLocalPosition({w * 0.5f, h * 0.5f, 0.0f});
    object().setLocalRotation(identityRotation());
    object().setLocalScale({scale_, scale_, 1.0f});
  }
  laidOut_ = true;
  laidOutReference_ = referenceSize;
  laidOutMatch_ = matchWidthOrHeight;
  inLayout_ = false;
  rect->relayoutChildren(oldSize);
}

}  // namespace engine
