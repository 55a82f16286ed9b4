/*
 * Scrolls a content rectangle behind a viewport by moving the content's local position. Drags and
 * wheel turns become a shift in viewport units, which scrollBy turns into a normalised position
 * for each enabled axis, and setNormalized clamps it so that the content stops at its ends.
 */
#include "engine/ui_scroll.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/ui_rect.h"

namespace engine {

SceneObject& ScrollView::viewportObject() const {
  return viewport ? *viewport : object();
}

// Content and view extents along `axis`, in the viewport's local units.
bool ScrollView::span(int axis, Span& out) const {
  if (!content) return false;
  auto* view = viewportObject().getComponent<UiRect>();
  auto* rect = content->getComponent<UiRect>();
  if (!view || !rect) return false;
  Rect v = view->localRect();
  Rect c = rect->localRect();
  float offset = content->localPosition()[axis];
  out.contentMin = offset + c.min()[axis];
  out.contentSize = c.size()[axis];
  out.viewMin = v.min()[axis];
  out.viewSize = v.size()[axis];
  return true;
}

float ScrollView::normalized(int axis) const {
  Span s;
  if (!span(axis, s)) return 0.0f;
  float hidden = s.contentSize - s.viewSize;
  if (hidden <= 0.0f) return 0.0f;
  // 0 lines up the lower or left edges, 1 the upper or right ones. With content 300 long from -50
  // and a view of 100 from 0, 200 is hidden and the result is 50 / 200 = 0.25.
  return std::clamp((s.viewMin - s.contentMin) / hidden, 0.0f, 1.0f);
}

void ScrollView::setNormalized(int axis, float value) {
  Span s;
  if (!span(axis, s)) return;
  float hidden = std::max(0.0f, s.contentSize - s.viewSize);
  float wantedMin = s.viewMin - std::clamp(value, 0.0f, 1.0f) * hidden;
  vec3 p = content->localPosition();
  p[axis] += wantedMin - s.contentMin;
  content->setLocalPosition(p);
}

void ScrollView::scrollBy(vec2 delta) {
  for (int axis = 0; axis < 2; ++axis) {
    if (delta[axis] == 0.0f || !(axis == 0 ? horizontal : vertical)) continue;
    Span s;
    if (!span(axis, s)) continue;
    float hidden = s.contentSize - s.viewSize;
    if (hidden <= 0.0f) continue;
    // Moving the content by +d lowers its normalised position by d / hidden.
    setNormalized(axis, normalized(axis) - delta[axis] / hidden);
  }
}

void ScrollView::onDrag(const PointerEvent&, vec2 delta) {
  // Drags arrive in screen pixels: at scale 2, 30 pixels move the content 15 units. A zero scale
  // gives no movement instead of a division by zero.
  vec3 scale = viewportObject().lossyScale();
  scrollBy(
      {scale.x != 0.0f ? delta.x / scale.x : 0.0f, scale.y != 0.0f ? delta.y / scale.y : 0.0f});
}

void ScrollView::onWheel(const PointerEvent&, vec2 notches) {
  scrollBy(-notches * wheelStep);
}

}  // namespace engine
