/*
 * Turns each frame's touches and wheel turns into calls on the UI's pointer listeners. A hit test
 * walks the active objects in draw order and keeps the last match, then a climb through the
 * parents finds the listener that should hear the event. A down stores a press under its pointer
 * id, moves and the up read it back, and an up or cancel removes it; a move or up without a stored
 * press does nothing. PointerInput drives this from its frame step and cancels held presses when
 * disabled.
 */
#include "engine/ui_events.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/scene_object.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_graphic.h"
#include "engine/ui_mask.h"
#include "engine/ui_pointer.h"
#include "engine/ui_rect.h"
#include "engine/world.h"

namespace engine {

namespace {

// Roots in draw order: by canvas sorting order, then in the World's order.
std::vector<SceneObject*> rootsInDrawOrder(World& world) {
  // Sorts a copy, so the World's own order stays as it is. A root without a Canvas counts as order
  // 0, and the stable sort keeps equal orders in World order: 5, none, 0 becomes none, 0, 5.
  std::vector<SceneObject*> roots = world.roots();
  auto order = [](SceneObject* o) {
    Canvas* c = o->getComponent<Canvas>();
    return c ? c->sortingOrder : 0;
  };
  std::stable_sort(roots.begin(), roots.end(),
                   [&](SceneObject* a, SceneObject* b) { return order(a) < order(b); });
  return roots;
}

// Calls `visit` on every object active in the hierarchy, in draw order.
template <class Visit>
void walkDrawOrder(SceneObject& obj, Visit& visit) {
  // An inactive object ends the walk for its whole subtree. Visiting the parent before its
  // children is what puts children on top.
  if (!obj.activeInHierarchy()) return;
  visit(obj);
  for (SceneObject* child : obj.children()) walkDrawOrder(*child, visit);
}

bool listens(const Component& c) {
  return dynamic_cast<const PointerListener*>(&c) != nullptr && c.isActiveAndEnabled();
}

bool catchesPointers(const SceneObject& obj) {
  for (const auto& c : obj.components()) {
    if (listens(*c)) return true;
    auto* g = dynamic_cast<const UiGraphic*>(c.get());
    if (g && g->raycastTarget() && g->isActiveAndEnabled()) return true;
  }
  return false;
}

bool clippedAway(const SceneObject& obj, vec2 p) {
  // Starts at the parent, so a mask never clips its own object. The point must lie inside the
  // rectangle of every enabled mask above; a mask without a UiRect clips nothing.
  for (SceneObject* a = obj.parent(); a; a = a->parent()) {
    auto* mask = a->getComponent<UiMask>();
    if (!mask || !mask->isActiveAndEnabled()) continue;
    auto* rect = a->getComponent<UiRect>();
    if (rect && !rect->screenRect().contains(p)) return true;
  }
  return false;
}

template <class Call>
void sendTo(SceneObject& obj, Call call) {
  // The components are listed before any call, so a handler that adds one does not disturb the
  // loop. The listens check runs just before each call, which skips a component that an earlier
  // handler disabled.
  std::vector<Component*> now;
  for (const auto& c : obj.components()) now.push_back(c.get());
  for (Component* c : now)
    if (listens(*c)) call(*dynamic_cast<PointerListener*>(c));
}

}  // namespace

SceneObject* PointerDispatcher::elementAt(vec2 p) const {
  SceneObject* top = nullptr;
  auto visit = [&](SceneObject& obj) {
    auto* rect = obj.getComponent<UiRect>();
    if (!rect || !catchesPointers(obj)) return;
    // Each later match replaces the earlier one, so the element drawn last wins.
    if (rect->screenRect().contains(p) && !clippedAway(obj, p)) top = &obj;
  };
  for (SceneObject* root : rootsInDrawOrder(*world_)) walkDrawOrder(*root, visit);
  return top;
}

namespace {
// The nearest object at or above `element` with an enabled pointer listener.
SceneObject* listenerAtOrAbove(SceneObject* element) {
  for (SceneObject* o = element; o; o = o->parent())
    for (const auto& c : o->components())
      if (listens(*c)) return o;
  return nullptr;
}

// The nearest object at or above `element` with an enabled listener that `wants` (drags, wheels).
SceneObject* wantingAtOrAbove(SceneObject* element, bool (PointerListener::*wants)() const) {
  // Checked apart from the press target, so a press on a button in a scrolling list can go to the
  // button while its drag goes to the list.
  for (SceneObject* o = element; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* l = dynamic_cast<PointerListener*>(c.get()); l && listens(*c) && (l->*wants)())
        return o;
  return nullptr;
}
}  // namespace

SceneObject* PointerDispatcher::targetAt(vec2 p) const {
  return listenerAtOrAbove(elementAt(p));
}

void PointerDispatcher::pointerDown(vec2 p, int pointerId) {
  pointerCancel(pointerId);  // a second down without an up: the first press is over
  SceneObject* element = elementAt(p);
  if (!element) return;
  SceneObject* target = listenerAtOrAbove(element);
  Press press;
  // The press holds ids, not pointers, because the object may be gone by the time of the move or
  // up; each later event looks it up again and is dropped if nothing is found.
  press.target = target ? target->id() : kNoObject;
  press.start = press.last = p;
  if (SceneObject* drags = wantingAtOrAbove(element, &PointerListener::wantsDrag))
    press.dragTarget = drags->id();
  // Stored before the handlers run, so isPressed() is already true inside onPointerDown.
  pressed_[pointerId] = press;
  if (!target) return;
  PointerEvent e{p, pointerId};
  sendTo(*target, [&](PointerListener& l) { l.onPointerDown(e); });
}

void PointerDispatcher::pointerMove(vec2 p, int pointerId) {
  auto it = pressed_.find(pointerId);
  if (it == pressed_.end()) return;
  Press& press = it->second;
  // Dragging begins only if some listener wants it, so a button with no such listener at or above
  // it can still be clicked after a long move. Travel before the threshold is not delivered: from
  // y 0, moves to 6 and then 12 give a first delta of 6, not 12.
  if (!press.dragging && glm::length(p - press.start) > kDragThreshold &&
      press.dragTarget != kNoObject)
    press.dragging = true;
  if (press.dragging) {
    vec2 delta = p - press.last;
    if (SceneObject* target = world_->find(press.dragTarget)) {
      PointerEvent e{p, pointerId};
      sendTo(*target, [&](PointerListener& l) {
        if (l.wantsDrag()) l.onDrag(e, delta);
      });
    }
  }
  press.last = p;
}

bool PointerDispatcher::isDragging(int pointerId) const {
  auto it = pressed_.find(pointerId);
  return it != pressed_.end() && it->second.dragging;
}

void PointerDispatcher::pointerUp(vec2 p, int pointerId) {
  auto it = pressed_.find(pointerId);
  if (it == pressed_.end()) return;
  Press press = it->second;
  // Removed before the handlers run, so they see the pointer as released and cannot end the same
  // press twice.
  pressed_.erase(it);
  SceneObject* target = world_->find(press.target);
  if (!target) return;
  PointerEvent e{p, pointerId};
  sendTo(*target, [&](PointerListener& l) { l.onPointerUp(e); });
  // The hit test runs after the up handlers, so a control they have just hidden gets no click.
  if (!press.dragging && targetAt(p) == target)
    sendTo(*target, [&](PointerListener& l) { l.onPointerClick(e); });
}

void PointerDispatcher::pointerCancel(int pointerId) {
  auto it = pressed_.find(pointerId);
  if (it == pressed_.end()) return;
  Press press = it->second;
  pressed_.erase(it);
  if (SceneObject* target = world_->find(press.target)) {
    PointerEvent e{press.last, pointerId};
    sendTo(*target, [&](PointerListener& l) { l.onPointerUp(e); });
  }
}

// Takes the first press afresh each time, since an up handler may change the map.
void PointerDispatcher::cancelAll() {
  while (!pressed_.empty()) pointerCancel(pressed_.begin()->first);
}

void PointerDispatcher::wheel(vec2 p, vec2 notches) {
  SceneObject* target = wantingAtOrAbove(elementAt(p), &PointerListener::wantsWheel);
  if (!target) return;
  PointerEvent e{p, 0};
  sendTo(*target, [&](PointerListener& l) {
    if (l.wantsWheel()) l.onWheel(e, notches);
  });
}

void PointerDispatcher::tap(vec2 p, int pointerId) {
  pointerDown(p, pointerId);
  pointerUp(p, pointerId);
}

void PointerDispatcher::process(const Input& input) {
  for (const Touch& t : input.touches()) {
    switch (t.phase) {
      case TouchPhase::Began:
        pointerDown(t.position, t.fingerId);
        break;
      case TouchPhase::Ended:
        pointerUp(t.position, t.fingerId);
        break;
      case TouchPhase::Cancelled:
        pointerCancel(t.fingerId);
        break;
      case TouchPhase::Moved:
        pointerMove(t.position, t.fingerId);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
  if (input.wheel().turned()) wheel(input.wheel().position, input.wheel().notches);
}

PointerDispatcher& PointerInput::dispatcher() {
  if (!dispatcher_) dispatcher_.emplace(world());
  return *dispatcher_;
}

void PointerInput::onFrame() {
  dispatcher().process(input());
}

void PointerInput::onDisable() {
  // Presses held while the UI goes away end without clicks.
  if (dispatcher_) dispatcher_->cancelAll();
}

std::vector<Button*> findButtonsBoundTo(World& world, const std::string& name,
                                        std::optional<int> argument) {
  std::vector<Button*> found;
  // Whether a button is interactable or enabled is not checked here; Button::click() refuses
  // those. An object holding two matching buttons yields both.
  auto visit = [&](SceneObject& obj) {
    for (const auto& c : obj.components())
      if (auto* b = dynamic_cast<Button*>(c.get()); b && b->onClick.boundTo(name, argument))
        found.push_back(b);
  };
  for (SceneObject* root : rootsInDrawOrder(world)) walkDrawOrder(*root, visit);
  return found;
}

}  // namespace engine
