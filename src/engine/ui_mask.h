#pragma once
// Clips its object's descendants to its UiRect, as the viewport of a scroll view does: nothing
// outside the rectangle is drawn or takes a pointer.

#include "engine/component.h"

namespace engine {

class UiMask : public Component {};

}  // namespace engine
