#pragma once
// The root of a UI tree. A Canvas on a root object covers the screen: it scales its reference
// size to the screen (matching width, height or a blend, as a canvas scaler does) and places its
// object so that world positions below it are screen pixels from the bottom-left. Children lay
// out in canvas units through their UiRects.
//
// The canvas looks at the World's screen (and its own settings) when first measured and at each
// of its frame steps; a change lays it out again, keeping every element's anchored position.

#include "engine/component.h"
#include "engine/transform_math.h"
#include "engine/ui_rect.h"

namespace engine {

class Canvas : public Component {
 public:
  Canvas() = default;
  explicit Canvas(vec2 referenceSize) : referenceSize(referenceSize) {}

  // The authored size of the canvas in canvas units.
  vec2 referenceSize{1080.0f, 1920.0f};
  // 0 scales by the width, 1 by the height, in between a blend (in log space). A screen wider
  // than the reference scales by the height at most, so none of the reference height is cut off.
  float matchWidthOrHeight = 0.5f;
  // Of two canvases, the one with the higher order is drawn (and hit) on top.
  int sortingOrder = 0;

  // Screen pixels per canvas unit.
  float scaleFactor();
  // The screen area the canvas covers, in pixels.
  Rect pixelRect();

  // Lays the canvas out if the screen has changed since it last did.
  void ensureLaidOut();

 protected:
  void onCreate() override { ensureLaidOut(); }
  void onFrame() override { ensureLaidOut(); }

 private:
  bool laidOut_ = false;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  float scale_ = 1.0f;
  vec2 laidOutReference_{0.0f};
  float laidOutMatch_ = 0.0f;
  bool inLayout_ = false;
};

}  // namespace engine
