#pragma once
// What one frame draws of the interface: triangles in screen pixels from the bottom-left, in
// drawing order, and the runs of them that share an image texture and a clip rectangle.

#include <cstdint>
#include <vector>

#include "render/gpu_resources.h"

namespace render {

// How the interface shader colours a vertex's triangle.
enum class UiKind : std::uint8_t {
  Image = 0,     // texture × colour, blended
  Glyph = 1,     // a distance-field glyph with its outline
  Shadow = 2,    // a glyph's soft drop shadow
  Additive = 3,  // texture × colour, added (particles)
};

struct UiVertex {
  float x, y;  // screen pixels
  float u, v;  // texture coordinates; atlas pixels for glyphs
  std::uint8_t colour[4];
  float kind;
  float reach;  // glyphs: the outline's or shadow's reach, in distance units
  float aa;     // glyphs: half the anti-aliasing width, in distance units
};

// A clip rectangle in framebuffer pixels.
struct Scissor {
  bool on = false;
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Scissor&) const = default;
};

struct UiBatch {
  bool text = false;              // glyphs and their shadows, from the font atlas
  bool atlas = false;             // images from the interface atlas
  TextureEntry* image = nullptr;  // images from a texture of their own
  Scissor scissor;
  int first = 0;  // vertices
  int count = 0;
};

struct UiLists {
  std::vector<UiVertex> vertices;
  std::vector<UiBatch> batches;
  void clear() {
    vertices.clear();
    batches.clear();
  }
};

}  // namespace render
