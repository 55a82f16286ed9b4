#pragma once
// Lays a UI text out in its rectangle: rich-text runs, word wrap within the rectangle's width
// (a word wider than a line breaks between letters), explicit line breaks, and the alignment's
// horizontal and vertical placement. A text too big for its rectangle shrinks to fit, down to
// half its size; past that it overflows. Coordinates are the element's own canvas units, y up.

#include <string_view>
#include <vector>

#include "engine/colour.h"
#include "engine/transform_math.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "render/font_atlas.h"

namespace render {

struct TextBox {
  engine::Rect rect;
  float fontSize = 36.0f;
  bool bold = false;
  engine::TextAlignment alignment = engine::TextAlignment::Center;
  engine::Color colour = engine::Color::white();
};

struct LaidGlyph {
  engine::vec2 min;  // the glyph's quad
  engine::vec2 max;
  engine::vec2 atlasMin;  // its rectangle in the atlas, atlasMin at the quad's top-left
  engine::vec2 atlasMax;
  engine::Color colour;
  float fontSize;
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;
  int lines = 0;
  float scale = 1.0f;  // of the asked sizes, after shrinking to fit
  engine::Rect inked;  // the union of the glyphs' quads
};

TextLayout layoutText(FontAtlas& font, std::string_view text, const TextBox& box);

}  // namespace render
