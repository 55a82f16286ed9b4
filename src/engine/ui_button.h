#pragma once
// A UI button. Handlers are bound by name ("btnPlayClick"), with an optional integer argument
// such as a row, so that tools and the headless driver can find "the control bound to handler X"
// (see findButtonsBoundTo in ui_events.h) as a designer would in an editor.
//
// A button that is not interactable runs none of its handlers but still takes the pointer, so a
// control behind it is not pressed either.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ui_pointer.h"

namespace engine {

struct UiHandler {
  std::string name;
  std::optional<int> argument;
  std::function<void()> call;
};

// An ordered list of named handlers, run in the order they were added.
class UiHandlerList {
 public:
  void add(std::string name, std::function<void()> call) {
    handlers_.push_back({std::move(name), std::nullopt, std::move(call)});
  }
  void add(std::string name, int argument, std::function<void()> call) {
    handlers_.push_back({std::move(name), argument, std::move(call)});
  }
  void clear() { handlers_.clear(); }
  const std::vector<UiHandler>& handlers() const { return handlers_; }
  std::size_t size() const { return handlers_.size(); }
  bool empty() const { return handlers_.empty(); }
  // Bound to the handler `name` (and, when given, with that argument).
  bool boundTo(const std::string& name, std::optional<int> argument = std::nullopt) const;
  // Runs every handler; one that adds or clears handlers affects the next run, not this one.
  void invoke() const;

 private:
  std::vector<UiHandler> handlers_;
};

class Button : public Component, public PointerListener {
 public:
  bool interactable = true;
  UiHandlerList onClick;
  UiHandlerList onPointerDownHandlers;
  UiHandlerList onPointerUpHandlers;

  // Runs the click handlers if the button is interactable and active; returns whether it did.
  bool click();
  bool canBeUsed() const { return interactable && isActiveAndEnabled(); }

  void onPointerDown(const PointerEvent&) override;
  void onPointerUp(const PointerEvent&) override;
  void onPointerClick(const PointerEvent&) override { click(); }
};

}  // namespace engine
