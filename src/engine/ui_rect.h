#pragma once
// The rectangle of a UI element, in canvas coordinates. A UiRect sits on a scene object under a
// Canvas; the object's transform places the rectangle's pivot (local position relative to the
// parent rectangle's pivot, world position in screen pixels from the bottom-left), and the UiRect
// adds the size, the pivot within the rectangle, and the anchors in the parent rectangle that the
// anchored position is measured from.
//
// Anchors: with anchorMin == anchorMax (the usual case, set by setAnchor) the element keeps its
// size and hangs at that point of its parent; with anchorMin != anchorMax it stretches with the
// parent, and its size is sizeDelta plus the anchored span of the parent.
//
// A UiRect added to an object keeps the object's local position (relative to the parent's
// pivot); place it with setAnchoredPosition.

#include "engine/component.h"
#include "engine/transform_math.h"

namespace engine {

// An axis-aligned rectangle: x, y at the bottom-left corner.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  vec2 min() const { return {x, y}; }
  vec2 max() const { return {x + width, y + height}; }
  vec2 size() const { return {width, height}; }
  vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included.
  bool contains(vec2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  bool operator==(const Rect&) const = default;
};

class UiRect : public Component {
 public:
  UiRect() = default;
  explicit UiRect(vec2 size) : sizeDelta_(size) {}

  // The size in the parent's units (canvas units).
  vec2 size() const;
  void setSize(vec2 size);
  // The size beyond the anchored span of the parent (equal to size() for point anchors).
  vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(vec2 delta) { sizeDelta_ = delta; }

  // Where the object's position sits in the rectangle: (0, 0) bottom-left, (1, 1) top-right.
  vec2 pivot() const { return pivot_; }
  void setPivot(vec2 pivot) { pivot_ = pivot; }

  vec2 anchorMin() const { return anchorMin_; }
  vec2 anchorMax() const { return anchorMax_; }
  // Both anchors at one point of the parent, (0.5, 0.5) its centre. Keeps the anchored position.
  void setAnchor(vec2 point) { setAnchors(point, point); }
  void setAnchors(vec2 min, vec2 max);
  // Anchors spanning the whole parent, size equal to the parent's, centred on it.
  void stretchToParent();

  // The pivot's position relative to the anchor reference point (the anchors' point that the
  // pivot divides), in the parent's units.
  vec2 anchoredPosition() const;
  void setAnchoredPosition(vec2 position);

  // The rectangle in the object's own space, relative to its pivot.
  Rect localRect() const;
  // The rectangle in screen pixels (bottom-left origin), through every parent's transform; a
  // rotated element gives the bounds of its corners.
  Rect screenRect() const;

  // The UiRect of the parent object, if it has one.
  UiRect* parentRect() const;

  // Keeps every descendant's anchored position (and stretched size) when this rectangle's size
  // changes from `oldSize` to its current size. Canvas calls it when the screen changes.
  void relayoutChildren(vec2 oldSize);

 private:
  vec2 parentSize() const;
  vec2 parentPivot() const;
  vec2 anchorReference(vec2 parentSize, vec2 parentPivot) const;
  vec2 sizeFor(vec2 parentSize) const;

  vec2 sizeDelta_{100.0f, 100.0f};
  vec2 pivot_{0.5f, 0.5f};
  vec2 anchorMin_{0.5f, 0.5f};
  vec2 anchorMax_{0.5f, 0.5f};
};

}  // namespace engine
