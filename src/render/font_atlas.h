#pragma once
// The interface's font: DejaVu Sans (regular and bold) read with stb_truetype, its glyphs baked
// on first use as signed distance fields into one single-channel atlas. A distance field draws
// crisp at any size the canvas scale asks for, and gives the outline and shadow that keep white
// text readable over the game for free. Metrics are in ems (the font size is one em).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/transform_math.h"

namespace render {

class FontAtlas {
 public:
  // Glyphs are baked at this many pixels to the em, their distance reaching this many pixels
  // out from the outline on each side.
  static constexpr float kBakePixels = 48.0f;
  static constexpr int kReach = 8;

  struct Glyph {
    float advance = 0.0f;    // ems
    bool drawn = false;      // false for blanks (space)
    engine::vec2 min{0.0f};  // the quad in ems from the pen on the baseline, y up
    engine::vec2 max{0.0f};
    engine::vec2 atlasMin{0.0f};  // its rectangle in atlas pixels, from the atlas's first row
    engine::vec2 atlasMax{0.0f};
  };

  struct Metrics {
    float ascent = 0.9f;    // ems above the baseline
    float descent = 0.25f;  // ems below it, positive
    float lineHeight = 1.15f;
  };

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Reads the faces. Without the regular face, returns false with a message naming the file and
  // the package that has it; without the bold one, bold text uses the regular face.
  bool load(const std::string& regularPath, const std::string& boldPath, std::string& message);
  bool loaded() const;

  // The glyph of `codepoint`, baked into the atlas if it is not yet. A code point the face lacks
  // gets the face's missing-glyph box.
  const Glyph& glyph(char32_t codepoint, bool bold);
  // The extra advance between two neighbours, in ems.
  float kerning(char32_t left, char32_t right, bool bold) const;
  Metrics metrics(bool bold) const;

  // The atlas: one byte a pixel, rows from the first (as glyph rectangles count them).
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Bumped whenever pixels change.
  std::uint64_t revision() const { return revision_; }
  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  struct Face;
  bool place(int w, int h, int& x, int& y);
  Face* face(bool bold) const;

  std::unique_ptr<Face> regular_;
  std::unique_ptr<Face> bold_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  int width_ = 1024;
  int height_ = 256;
  std::vector<std::uint8_t> pixels_;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  std::uint64_t revision_ = 1;
};

// The system's DejaVu Sans faces (package fonts-dejavu-core).
inline constexpr const char* kRegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace render
