/*
 * Turns font outlines into distance-field glyphs and packs them into one CPU-side atlas. A lookup
 * picks a face and returns the stored glyph, or bakes it, finds it room on a shelf, copies its
 * pixels in and bumps the revision, which tells a holder of a copy that it is stale. Until load
 * has succeeded, lookups answer with an empty glyph, zero kerning and default metrics. Growth only
 * adds rows, so rectangles handed out earlier stay right, while a full atlas is emptied and filled
 * again.
 */
#include "render/font_atlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstring>

#include "render/mapped_file.h"

namespace render {

namespace {

constexpr int kPad = 1;  // empty pixels between glyphs, so filtering never bleeds
constexpr int kMaxHeight = 4096;

}  // namespace

// stb_truetype keeps the pointer it is given rather than copying the font, so `data` must stay
// mapped for as long as `info` is used.
struct FontAtlas::Face {
  MappedFile data;
  stbtt_fontinfo info{};
  float emScale = 1.0f;  // font units to ems
  Metrics metrics;

  bool open(const std::string& path) {
    if (!data.open(path)) return false;
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) return false;
    emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    metrics.ascent = static_cast<float>(ascent) * emScale;
    // The font gives its descent as a negative number, negated here because Metrics keeps it
    // positive. Below, subtracting it adds its depth: ascent 900, descent -200 and gap 50 make
    // 1150 units.
    metrics.descent = static_cast<float>(-descent) * emScale;
    metrics.lineHeight = static_cast<float>(ascent - descent + gap) * emScale;
    return true;
  }
};

FontAtlas::FontAtlas() : pixels_(static_cast<std::size_t>(width_) * height_, 0) {}
FontAtlas::~FontAtlas() = default;

bool FontAtlas::load(const std::string& regularPath, const std::string& boldPath,
                     std::string& message) {
  auto regular = std::make_unique<Face>();
  if (!regular->open(regularPath)) {
    message = "cannot read the font " + regularPath +
              " (install the package fonts-dejavu-core); text is not drawn";
    return false;
  }
  // Replaced only once the new face has opened, so a failed load keeps the earlier one.
  regular_ = std::move(regular);
  auto bold = std::make_unique<Face>();
  if (bold->open(boldPath)) bold_ = std::move(bold);
  glyphs_.clear();
  return true;
}

bool FontAtlas::loaded() const {
  return regular_ != nullptr;
}

FontAtlas::Face* FontAtlas::face(bool bold) const {
  return bold && bold_ ? bold_.get() : regular_.get();
}

FontAtlas::Metrics FontAtlas::metrics(bool bold) const {
  const Face* f = face(bold);
  return f ? f->metrics : Metrics{};
}

float FontAtlas::kerning(char32_t left, char32_t right, bool bold) const {
  const Face* f = face(bold);
  if (!f) return 0.0f;
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&f->info, static_cast<int>(left),
                                                          static_cast<int>(right))) *
         f->emScale;
}

bool FontAtlas::place(int w, int h, int& x, int& y) {
  if (w + kPad > width_) return false;
  // At the width of 1024, a glyph 40 wide at x = 990 would end at 1031 with its padding, so it
  // starts a new shelf.
  if (shelfX_ + w + kPad > width_) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  while (shelfY_ + h + kPad > height_) {
    if (height_ * 2 > kMaxHeight) return false;
    height_ *= 2;
    // The width never changes, so existing pixels keep their index and the new rows come in as
    // zeros.
    pixels_.resize(static_cast<std::size_t>(width_) * height_, 0);
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPad;
  shelfHeight_ = std::max(shelfHeight_, h + kPad);
  return true;
}

const FontAtlas::Glyph& FontAtlas::glyph(char32_t codepoint, bool bold) {
  static const Glyph kNone;
  Face* f = face(bold);
  if (!f) return kNone;
  // Keyed by the face really used: without a bold face, bold and regular requests share one entry.
  // The flag sits in bit 32, clear of the code point.
  const bool boldFace = bold && bold_;
  const std::uint64_t key = (static_cast<std::uint64_t>(boldFace) << 32) | codepoint;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  Glyph g;
  const int index = stbtt_FindGlyphIndex(&f->info, static_cast<int>(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&f->info, index, &advance, &bearing);
  g.advance = static_cast<float>(advance) * f->emScale;
  const float scale = f->emScale * kBakePixels;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  // The outline is stored as 128 and each pixel of distance as 128 / 8 = 16: three pixels inside
  // gives 176, eight outside gives 0.
  unsigned char* field =
      stbtt_GetGlyphSDF(&f->info, scale, index, kReach, 128, 128.0f / static_cast<float>(kReach),
                        &w, &h, &xoff, &yoff);
  if (field && w > 0 && h > 0) {
    int x = 0, y = 0;
    if (!place(w, h, x, y)) {
      // The atlas is full: start it again; the glyphs of this frame bake anew.
      glyphs_.clear();
      std::fill(pixels_.begin(), pixels_.end(), 0);
      shelfX_ = shelfY_ = shelfHeight_ = 0;
      place(w, h, x, y);
    }
    for (int row = 0; row < h; ++row)
      std::memcpy(&pixels_[static_cast<std::size_t>(y + row) * width_ + x],
                  field + static_cast<std::size_t>(row) * w, static_cast<std::size_t>(w));
    ++revision_;
    g.drawn = true;
    // Bitmap offsets run downwards and the quad upwards, hence the signs. With yoff = -40 and h =
    // 50 the quad spans -10/48 to 40/48 em.
    g.min = {static_cast<float>(xoff) / kBakePixels, -static_cast<float>(yoff + h) / kBakePixels};
    g.max = {static_cast<float>(xoff + w) / kBakePixels, -static_cast<float>(yoff) / kBakePixels};
    g.atlasMin = {static_cast<float>(x), static_cast<float>(y)};
    g.atlasMax = {static_cast<float>(x + w), static_cast<float>(y + h)};
  }
  if (field) stbtt_FreeSDF(field, nullptr);
  // Blanks are stored too, so a space is not baked again at each use.
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace render
