#pragma once
// The interface of a component that has one tint colour (UI images and texts, sprite renderers),
// so that colour and fade tweens can drive any of them alike.

#include "engine/colour.h"

namespace engine {

class Colored {
 public:
  virtual ~Colored() = default;
  virtual Color color() const = 0;
  virtual void setColor(Color color) = 0;
};

}  // namespace engine
