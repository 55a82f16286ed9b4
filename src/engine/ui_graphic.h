#pragma once
// The base of UI elements that draw something (images, texts): a tint colour, and whether the
// element catches pointers. A pointer over a pointer-catching graphic goes to the nearest
// control at or above it (see ui_events.h), and not to anything drawn beneath it.

#include "engine/colored.h"
#include "engine/component.h"

namespace engine {

class UiGraphic : public Component, public Colored {
 public:
  Color color() const override { return color_; }
  void setColor(Color color) override { color_ = color; }

  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool catches) { raycastTarget_ = catches; }

 protected:
  explicit UiGraphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

 private:
  Color color_ = Color::white();
  bool raycastTarget_;
};

}  // namespace engine
