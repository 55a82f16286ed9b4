/*
 * Judges buttons as a tap would meet them: a candidate must be usable and started, have its centre
 * on screen, and be the very object the pointer dispatcher picks at that point. The first
 * candidate to pass wins.
 */
#include "app/tappable_control.h"

#include "engine/ui_button.h"
#include "engine/ui_events.h"
#include "engine/ui_rect.h"
#include "engine/world.h"

namespace pulserun {

std::optional<engine::vec2> tappable(engine::World& world, engine::PointerDispatcher& pointer,
                                     const std::string& handler, std::optional<int> row) {
  for (engine::Button* b : engine::findButtonsBoundTo(world, handler, row)) {
    // A control shows from its scene's first frame on, once its start step has run.
    if (!b->canBeUsed() || !b->started()) continue;
    auto* rect = b->object().getComponent<engine::UiRect>();
    if (!rect) continue;
    engine::Rect r = rect->screenRect();
    engine::vec2 c = r.center();
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(world.screen().width) ||
        c.y > static_cast<float>(world.screen().height))
      continue;
    // Anything lying over the centre becomes the target instead, so the button is passed over even
    // if its edges are still free.
    if (pointer.targetAt(c) != &b->object()) continue;
    return c;
  }
  return std::nullopt;
}

engine::PointerDispatcher* findPointer(engine::World& world) {
  for (engine::SceneObject* root : world.roots())
    if (auto* p = root->getComponentInChildren<engine::PointerInput>()) return &p->dispatcher();
  return nullptr;
}

}  // namespace pulserun
