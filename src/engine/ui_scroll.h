#pragma once
// A scroll view: a viewport rectangle (its own object unless set) showing part of a larger
// content rectangle, a child of the viewport that moves inside it. The content's size and pivot
// are its UiRect's; a list grows the content and sets its pivot to the top (0.5, 1) so rows
// hang from the top edge. Dragging the view, a mouse wheel over it or scrollBy() moves the
// content, kept so that it never leaves a gap at either end.

#include "engine/component.h"
#include "engine/transform_math.h"
#include "engine/ui_pointer.h"

namespace engine {

class SceneObject;
class UiRect;

class ScrollView : public Component, public PointerListener {
 public:
  SceneObject* content = nullptr;
  SceneObject* viewport = nullptr;  // nullptr: this object
  bool horizontal = false;
  bool vertical = true;
  // Canvas units a notch of the wheel scrolls: about half a song row.
  float wheelStep = 120.0f;

  // 0 shows the content's bottom (left) end, 1 its top (right) end.
  float verticalNormalizedPosition() const { return normalized(1); }
  void setVerticalNormalizedPosition(float value) { setNormalized(1, value); }

  // Moves the content by `delta` canvas units along the enabled axes, kept within its range.
  void scrollBy(vec2 delta);

  bool wantsDrag() const override { return true; }
  void onDrag(const PointerEvent& event, vec2 delta) override;
  // A wheel turned up (away from the player) shows what is above, as a drag down would.
  bool wantsWheel() const override { return true; }
  void onWheel(const PointerEvent& event, vec2 notches) override;

 private:
  struct Span {
    float contentMin;
    float contentSize;
    float viewMin;
    float viewSize;
  };
  bool span(int axis, Span& out) const;
  float normalized(int axis) const;
  void setNormalized(int axis, float value);
  SceneObject& viewportObject() const;
};

}  // namespace engine
