#pragma once
// The markup a UI text may carry: <b>bold</b>, <i>italic</i> (shown upright), <color=NAME or
// #RRGGBB[AA]>...</color> and <size=N>...</size> (N in canvas units), nested. A tag that is not
// one of these, or is not well formed, shows as the text it is.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/colour.h"

namespace render {

struct TextStyle {
  bool bold = false;
  std::optional<engine::Color> colour;  // none: the element's colour
  std::optional<float> size;            // none: the element's font size
};

struct StyledRun {
  std::u32string text;
  TextStyle style;
};

// Splits `text` (UTF-8) into runs of one style each, starting from `base`.
std::vector<StyledRun> parseRichText(std::string_view text, TextStyle base = {});

// A colour by name (black, white, red, ...) or as #RGB, #RRGGBB or #RRGGBBAA.
std::optional<engine::Color> parseColour(std::string_view value);

}  // namespace render
