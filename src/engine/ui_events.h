#pragma once
// Pointer dispatch for the UI: which element a touch lands on, and pointer down, up and click
// to it. The element hit is the top-most one under the pointer that catches pointers: a graphic
// with raycastTarget, or an object with a pointer listener (a Button, say). Draw order decides
// what is on top: canvases by sorting order, then later roots, later siblings and deeper children
// over earlier ones. Hidden objects, disabled components and parts clipped by a UiMask are not
// hit. The event then goes to the nearest object at or above the element hit that has an enabled
// pointer listener, so a click on a button's label presses the button; a wheel goes to the nearest
// one whose listener wants wheels, so a wheel over a row scrolls the list the row is in.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object_id.h"
#include "engine/transform_math.h"

namespace engine {

class World;
class Input;
class SceneObject;
class Button;

class PointerDispatcher {
 public:
  explicit PointerDispatcher(World& world) : world_(&world) {}

  // The top-most pointer-catching element at `screenPosition`, or nullptr.
  SceneObject* elementAt(vec2 screenPosition) const;
  // The object a pointer at `screenPosition` would go to, or nullptr.
  SceneObject* targetAt(vec2 screenPosition) const;

  void pointerDown(vec2 screenPosition, int pointerId = 0);
  // A pressed pointer moved to `screenPosition`; past the drag threshold it drags.
  void pointerMove(vec2 screenPosition, int pointerId = 0);
  // Up goes to the object that got the down; click follows when released over that object.
  void pointerUp(vec2 screenPosition, int pointerId = 0);
  // Up without a click (a touch the system took away).
  void pointerCancel(int pointerId = 0);
  void cancelAll();
  // The mouse wheel turned by `notches` over `screenPosition`.
  void wheel(vec2 screenPosition, vec2 notches);
  // Down and up at one place.
  void tap(vec2 screenPosition, int pointerId = 0);
  bool isPressed(int pointerId = 0) const { return pressed_.count(pointerId) != 0; }
  bool isDragging(int pointerId = 0) const;

  // Hands over this frame's touches (began as down, moved as move, ended as up, cancelled as
  // cancel) and its wheel.
  void process(const Input& input);

 private:
  World* world_;
  struct Press {
    ObjectId target = kNoObject;  // got the down
    ObjectId dragTarget = kNoObject;
    vec2 start{0.0f};
    vec2 last{0.0f};
    bool dragging = false;
  };
  std::map<int, Press> pressed_;
};

// Feeds the World's touches to a dispatcher in its frame step. One per scene with UI; add it
// first, so controls react before the frame steps that read the same touches.
class PointerInput : public Component {
 public:
  PointerDispatcher& dispatcher();

 protected:
  void onFrame() override;
  void onDisable() override;

 private:
  std::optional<PointerDispatcher> dispatcher_;
};

// Active buttons (in draw order) with a click handler `name`, and the argument when given.
std::vector<Button*> findButtonsBoundTo(World& world, const std::string& name,
                                        std::optional<int> argument = std::nullopt);

}  // namespace engine
