/*
 * Goes through the buttons bound to a handler and returns the centre of the first that passes each
 * test in turn: usable, started, laid out, on screen and uncovered.
 */
#include "app/tappable_control.h"

#include "engine/ui_button.h"
#include "engine/ui_events.h"
#include "engine/ui_rect.h"
#include "engine/world.h"

namespace pulserun {

std::optional<engine::vec2> tappable(engine::World& world, engine::PointerDispatcher& pointer,
                                     const std::string& handler, std::optional<int> row) {
  for (engine::Button* button : engine::findButtonsBoundTo(world, handler, row)) {
    // A control shows from its scene's first frame on, once its start step has run.
    if (!button->canBeUsed() || !button->started()) continue;
    auto* rect = button->object().getComponent<engine::UiRect>();
    if (!rect) continue;
    engine::Rect area = rect->screenRect();
    engine::vec2 centre = area.center();
    if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(world.screen().width) ||
        centre.y > static_cast<float>(world.screen().height))
      continue;
    // The hit test must land on the button's own object, so a panel lying over its centre rules
    // the button out.
    if (pointer.targetAt(centre) != &button->object()) continue;
    return centre;
  }
  return std::nullopt;
}

// The first root with a pointer input anywhere beneath it wins.
engine::PointerDispatcher* findPointer(engine::World& world) {
  for (engine::SceneObject* root : world.roots())
    if (auto* input = root->getComponentInChildren<engine::PointerInput>())
      return &input->dispatcher();
  return nullptr;
}

}  // namespace pulserun
