#pragma once
// What a component implements to hear pointers (touches, clicks) on its object's UI rectangle.
// The pointer dispatcher (ui_events.h) calls these on every enabled component of the object that
// receives the pointer. Up goes to the object that got the down, wherever the pointer is released;
// click follows up when the release is over that same object, unless the pointer was dragged
// first. A drag (a move of more than kDragThreshold pixels while pressed) goes to the nearest
// object at or above the element pressed whose listener wants drags, and a wheel turned over an
// element to the nearest object at or above it whose listener wants wheels.

#include "engine/transform_math.h"

namespace engine {

inline constexpr float kDragThreshold = 10.0f;

struct PointerEvent {
  vec2 position{0.0f};  // screen pixels from the bottom-left
  int pointerId = 0;    // finger id, or 0 for a mouse
};

class PointerListener {
 public:
  virtual ~PointerListener() = default;
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onPointerClick(const PointerEvent&) {}
  // Drags: `delta` is the pointer's movement in screen pixels since the last call.
  virtual bool wantsDrag() const { return false; }
  virtual void onDrag(const PointerEvent&, vec2 /*delta*/) {}
  // Wheels: `notches` as engine::Wheel counts them (y up, away from the player).
  virtual bool wantsWheel() const { return false; }
  virtual void onWheel(const PointerEvent&, vec2 /*notches*/) {}
};

}  // namespace engine
