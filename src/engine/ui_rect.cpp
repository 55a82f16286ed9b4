/*
 * Turns anchors, pivot and size delta into sizes, positions and screen bounds. A size is worked
 * out on each call from the parent's size, up through the parents, while the position is stored
 * only in the object's transform. A changed parent size therefore shows in stretched children at
 * once, but their positions stay until relayoutChildren moves them.
 */
#include "engine/ui_rect.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/ui_canvas.h"

namespace engine {

UiRect* UiRect::parentRect() const {
  SceneObject* parent = object().parent();
  if (!parent) return nullptr;
  UiRect* rect = parent->getComponent<UiRect>();
  if (!rect) {
    // A canvas makes its own rectangle when it first lays out.
    if (auto* canvas = parent->getComponent<Canvas>()) {
      canvas->ensureLaidOut();
      rect = parent->getComponent<UiRect>();
    }
  }
  return rect;
}

vec2 UiRect::parentSize() const {
  UiRect* p = parentRect();
  return p ? p->size() : vec2(0.0f);
}

vec2 UiRect::parentPivot() const {
  UiRect* p = parentRect();
  return p ? p->pivot() : vec2(0.0f);
}

vec2 UiRect::sizeFor(vec2 parent) const {
  // Example: anchors (0, 0.5) and (1, 0.5) in a 400 x 300 parent with size delta (-20, 50) give
  // 400 - 20 = 380 by 0 + 50 = 50.
  return sizeDelta_ + (anchorMax_ - anchorMin_) * parent;
}

vec2 UiRect::size() const {
  // A canvas is sized by the screen; make sure it has looked before anyone measures against it.
  if (auto* canvas = object().getComponent<Canvas>()) canvas->ensureLaidOut();
  return sizeFor(parentSize());
}

void UiRect::setSize(vec2 size) {
  sizeDelta_ = size - (anchorMax_ - anchorMin_) * parentSize();
}

// The anchor reference point in the parent's local space (whose origin is the parent's pivot).
vec2 UiRect::anchorReference(vec2 parent, vec2 parentPivotPoint) const {
  vec2 anchorPoint = glm::mix(anchorMin_, anchorMax_, pivot_);
  return (anchorPoint - parentPivotPoint) * parent;
}

vec2 UiRect::anchoredPosition() const {
  vec3 local = object().localPosition();
  return vec2(local) - anchorReference(parentSize(), parentPivot());
}

void UiRect::setAnchoredPosition(vec2 position) {
  vec2 p = position + anchorReference(parentSize(), parentPivot());
  object().setLocalPosition({p.x, p.y, object().localPosition().z});
}

void UiRect::setAnchors(vec2 min, vec2 max) {
  // Both values depend on the anchors, so they are read before these change. The offset is then
  // applied from the new reference point, which can move the element on screen.
  vec2 anchored = anchoredPosition();
  vec2 keepSize = size();
  anchorMin_ = min;
  anchorMax_ = max;
  sizeDelta_ = keepSize - (anchorMax_ - anchorMin_) * parentSize();
  setAnchoredPosition(anchored);
}

void UiRect::stretchToParent() {
  anchorMin_ = vec2(0.0f);
  anchorMax_ = vec2(1.0f);
  sizeDelta_ = vec2(0.0f);
  // A zero offset puts the edges on the parent's edges whatever the two pivots are.
  setAnchoredPosition(vec2(0.0f));
}

Rect UiRect::localRect() const {
  vec2 s = size();
  vec2 min = -pivot_ * s;
  return {min.x, min.y, s.x, s.y};
}

Rect UiRect::screenRect() const {
  Rect local = localRect();
  vec2 corners[4] = {local.min(),
                     {local.x + local.width, local.y},
                     local.max(),
                     {local.x, local.y + local.height}};
  vec2 lo(0.0f), hi(0.0f);
  for (int i = 0; i < 4; ++i) {
    vec2 w = vec2(object().transformPoint(vec3(corners[i], 0.0f)));
    // The first corner seeds both bounds; starting from (0, 0) would stretch the result to the
    // screen's origin.
    lo = i == 0 ? w : glm::min(lo, w);
    hi = i == 0 ? w : glm::max(hi, w);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void UiRect::relayoutChildren(vec2 oldSize) {
  vec2 newSize = size();
  if (oldSize == newSize) return;
  for (SceneObject* child : object().children()) {
    UiRect* r = child->getComponent<UiRect>();
    if (!r) continue;
    vec2 childOldSize = r->sizeFor(oldSize);
    // The old reference point is taken out and the new one added. Example: anchored at the top of
    // a parent with pivot 0.5, a height going from 300 to 500 moves the reference from 150 to 250,
    // so the child rises by 100.
    vec2 anchored = vec2(child->localPosition()) - r->anchorReference(oldSize, pivot_);
    vec2 p = anchored + r->anchorReference(newSize, pivot_);
    child->setLocalPosition({p.x, p.y, child->localPosition().z});
    r->relayoutChildren(childOldSize);
  }
}

}  // namespace engine
