#include "engine/ui_layout_group.h"

#include "engine/scene_object.h"
#include "engine/ui_rect.h"

namespace engine {

void VerticalLayoutGroup::layoutNow() {
  float y = paddingTop;
  bool first = true;
  for (SceneObject* child : object().children()) {
    if (!child->activeSelf() || child->destroyPending()) continue;
    UiRect* rect = child->getComponent<UiRect>();
    if (!rect) continue;
    if (!first) y += spacing;
    first = false;
    // The child's pivot stays where it is (its own children are placed from it).
    const vec2 size = rect->size(), pivot = rect->pivot();
    rect->setAnchor({0.5f, 1.0f});
    rect->setAnchoredPosition({(pivot.x - 0.5f) * size.x, -y - (1.0f - pivot.y) * size.y});
    y += size.y;
  }
}

}  // namespace engine
