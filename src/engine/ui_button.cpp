#include "engine/ui_button.h"

namespace engine {

bool UiHandlerList::boundTo(const std::string& name, std::optional<int> argument) const {
  for (const auto& h : handlers_)
    if (h.name == name && (!argument || h.argument == argument)) return true;
  return false;
}

void UiHandlerList::invoke() const {
  // A copy, because a handler may rebind the list it is in (rebuilding a row, say).
  std::vector<UiHandler> now = handlers_;
  for (const auto& h : now)
    if (h.call) h.call();
}

bool Button::click() {
  if (!canBeUsed()) return false;
  onClick.invoke();
  return true;
}

void Button::onPointerDown(const PointerEvent&) {
  if (canBeUsed()) onPointerDownHandlers.invoke();
}

void Button::onPointerUp(const PointerEvent&) {
  if (canBeUsed()) onPointerUpHandlers.invoke();
}

}  // namespace engine
