#pragma once
// Stacks the children of a UI element from its top edge down, as a list's content needs: each
// active child with a UiRect hangs centred from the top (anchored at (0.5, 1)) below the one
// before it, `spacing` apart, the first `paddingTop` below the edge; its pivot is left as it is,
// so what it holds moves with it. Inactive children take no room. It lays out in its frame step, so
// a row added or shown during a frame is in place when the frame ends; layoutNow() does it at once.
// The element's own size is left to its owner.

#include "engine/component.h"

namespace engine {

class VerticalLayoutGroup : public Component {
 public:
  float paddingTop = 0.0f;
  float spacing = 0.0f;

  void layoutNow();

 protected:
  void onFrame() override { layoutNow(); }
};

}  // namespace engine
