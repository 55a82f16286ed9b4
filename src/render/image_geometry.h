#pragma once
// The triangles of a UI image in its rectangle: simple (optionally keeping the sprite's aspect),
// nine-sliced (corners keep their size, edges and centre stretch), or filled to a share of
// itself: horizontally or vertically from an edge, or radially (90, 180 or 360 degrees) round a
// corner, an edge's middle or the centre. Radial origins count clockwise from the bottom (the
// bottom-left corner, or the bottom edge), and the sweep runs clockwise or counter-clockwise.

#include <vector>

#include "engine/transform_math.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"

namespace render {

struct ImageShape {
  engine::Rect rect;                        // in the element's space
  engine::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // the sprite's rectangle in its texture: x, y, w, h
  engine::vec2 spritePixels{0.0f};          // the sprite's size, for aspect and slicing
  engine::vec4 border{0.0f};  // slice borders in sprite pixels: left, bottom, right, top
  engine::ImageType type = engine::ImageType::Simple;
  engine::FillMethod fillMethod = engine::FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.0f;
  bool preserveAspect = false;
};

struct ShapePoint {
  engine::vec2 position;
  engine::vec2 uv;
};

// Three points per triangle; empty when nothing shows (a zero fill, an empty rectangle).
std::vector<ShapePoint> imageTriangles(const ImageShape& shape);

}  // namespace render
