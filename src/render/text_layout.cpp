/*
 * Turns rich text into glyph quads in three steps: lettersOf measures the letters at their own
 * sizes, wrap cuts them into lines, and layoutText places the lines in the rectangle. Lines are
 * index ranges into the one letter list and mean nothing without it. The measured sizes stay as
 * they are; to shrink a text, wrap runs again with a smaller scale until fits accepts the lines or
 * the scale gets too low. The scale that ends the loop must also be applied when placing, or the
 * pen would drift from the line widths.
 */
#include "render/text_layout.h"

#include <algorithm>

#include "render/rich_text.h"

namespace render {

namespace {

struct Letter {
  char32_t codepoint;
  float size;
  bool bold;
  engine::Color colour;
  float advance = 0.0f;
  float kern = 0.0f;  // with the letter before, when both are on one line
};

struct Line {
  std::size_t begin, end;  // letters, trailing blanks left out of `end`
  float width = 0.0f;
  float size = 0.0f;        // the largest letter's font size
  bool splitsWord = false;  // it ends inside a word too wide for a line
};

bool isBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000;
}

// The first letter's kern is left out, since its neighbour is not on this line: three advances of
// 10 with kerns of -1 give 28, not 27.
float widthOf(const std::vector<Letter>& letters, std::size_t begin, std::size_t end, float scale) {
  float w = 0.0f;
  for (std::size_t i = begin; i < end; ++i)
    w += letters[i].advance + (i > begin ? letters[i].kern : 0.0f);
  return w * scale;
}

std::vector<Letter> lettersOf(FontAtlas& font, std::string_view text, const TextBox& box) {
  TextStyle base;
  base.bold = box.bold;
  std::vector<Letter> letters;
  for (const StyledRun& run : parseRichText(text, base)) {
    const float size = run.style.size.value_or(box.fontSize);
    const engine::Color colour = run.style.colour.value_or(box.colour);
    for (char32_t c : run.text) {
      // Dropping the carriage return makes a "\r\n" pair count as one line break.
      if (c == U'\r') continue;
      Letter l{c, size, run.style.bold, colour};
      // A newline is kept as a letter of zero advance, which wrap reads as a forced break.
      if (c != U'\n') {
        l.advance = font.glyph(c, l.bold).advance * size;
        // Kerning needs both letters in the same weight; the pair may still come from two runs,
        // and then the later letter's size scales it.
        if (!letters.empty() && letters.back().bold == l.bold && letters.back().codepoint != U'\n')
          l.kern = font.kerning(letters.back().codepoint, c, l.bold) * size;
      }
      letters.push_back(l);
    }
  }
  return letters;
}

// Greedy wrap at `scale` times the letters' sizes: break at the last blank that keeps the line
// within the width, else between letters; a newline always breaks.
std::vector<Line> wrap(const std::vector<Letter>& letters, float maxWidth, float scale,
                       float fallbackSize) {
  std::vector<Line> lines;
  auto finish = [&](std::size_t begin, std::size_t end) {
    Line line{begin, end};
    while (line.end > line.begin && isBlank(letters[line.end - 1].codepoint)) --line.end;
    line.width = widthOf(letters, line.begin, line.end, scale);
    line.size = fallbackSize * scale;
    bool sized = false;
    // Runs to `end`, not `line.end`, so trimmed blanks still count toward the line's size. A line
    // without letters keeps the fallback size, so an empty line takes up height.
    for (std::size_t i = begin; i < end; ++i)
      if (letters[i].codepoint != U'\n') {
        const float s = letters[i].size * scale;
        line.size = sized ? std::max(line.size, s) : s;
        sized = true;
      }
    lines.push_back(line);
  };
  std::size_t start = 0;
  float width = 0.0f;
  std::size_t lastBlank = std::string_view::npos;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const Letter& l = letters[i];
    if (l.codepoint == U'\n') {
      // The newline belongs to neither line: "a\n\nb" gives three lines, the middle one empty.
      finish(start, i);
      start = i + 1;
      width = 0.0f;
      lastBlank = std::string_view::npos;
      continue;
    }
    const float step = (l.advance + (i > start ? l.kern : 0.0f)) * scale;
    // Blanks never start a new line themselves; they may hang past the width, and finish trims
    // them.
    if (isBlank(l.codepoint)) {
      lastBlank = i;
      width += step;
      continue;
    }
    // `i > start` leaves at least one letter on a line, so a rectangle narrower than a letter
    // still gets through the text.
    if (width + step > maxWidth && i > start) {
      if (lastBlank != std::string_view::npos && lastBlank >= start) {
        finish(start, lastBlank);
        start = lastBlank + 1;
      } else {
        finish(start, i);
        lines.back().splitsWord = true;
        start = i;
      }
      lastBlank = std::string_view::npos;
      // The letters since the break now belong to the new line, so they are measured again from
      // its start, without the first one's kern.
      width = widthOf(letters, start, i + 1, scale);
      continue;
    }
    width += step;
  }
  // The last line has no break after it. A text ending in a newline gets an empty line here.
  finish(start, letters.size());
  return lines;
}

float heightOf(const std::vector<Line>& lines, const FontAtlas::Metrics& m) {
  float h = 0.0f;
  for (const Line& line : lines) h += line.size * m.lineHeight;
  return h;
}

// Fits without overflowing and without splitting a word.
bool fits(const std::vector<Line>& lines, const FontAtlas::Metrics& m, const engine::Rect& r) {
  // The slack absorbs rounding: a rectangle 100 high accepts lines adding up to 102.
  if (heightOf(lines, m) > r.height * 1.02f) return false;
  for (const Line& line : lines)
    if (line.width > r.width + 0.5f || line.splitsWord) return false;
  return true;
}

}  // namespace

TextLayout layoutText(FontAtlas& font, std::string_view text, const TextBox& box) {
  TextLayout out;
  if (!font.loaded() || text.empty()) return out;
  const std::vector<Letter> letters = lettersOf(font, text, box);
  const FontAtlas::Metrics metrics = font.metrics(box.bold);
  const engine::Rect& r = box.rect;

  // A text that does not fit its rectangle, or would split a word, shrinks until it fits (to
  // about half its size at most), so a long name stays on its row and a caption whole.
  float scale = 1.0f;
  std::vector<Line> lines = wrap(letters, r.width + 0.01f, scale, box.fontSize);
  while (!fits(lines, metrics, r) && scale > 0.55f) {
    scale -= 0.05f;
    // Smaller letters can move the breaks, so the lines are built afresh at each scale.
    lines = wrap(letters, r.width + 0.01f, scale, box.fontSize);
  }
  out.scale = scale;

  using A = engine::TextAlignment;
  const A a = box.alignment;
  const float blockHeight = heightOf(lines, metrics);
  float top = r.y + r.height;  // the block's top edge
  // With y up, a block 40 high in a rectangle from 0 to 100 gets its top at 70 when centred and at
  // 40 when at the bottom.
  if (a == A::Left || a == A::Center || a == A::Right)
    top = r.y + r.height * 0.5f + blockHeight * 0.5f;
  else if (a == A::BottomLeft || a == A::Bottom || a == A::BottomRight)
    top = r.y + blockHeight;
  const float across = (a == A::TopLeft || a == A::Left || a == A::BottomLeft)      ? 0.0f
                       : (a == A::TopRight || a == A::Right || a == A::BottomRight) ? 1.0f
                                                                                    : 0.5f;
  engine::vec2 lo(0.0f), hi(0.0f);
  bool inked = false;
  for (const Line& line : lines) {
    const float lineHeight = line.size * metrics.lineHeight;
    // Half the line's spare height goes above the ascent. With size 10, line height 1.2, ascent
    // 0.8 and descent 0.2, the gap is 2 and the baseline lies 9 below the top.
    const float gap = lineHeight - line.size * (metrics.ascent + metrics.descent);
    const float baseline = top - gap * 0.5f - line.size * metrics.ascent;
    top -= lineHeight;
    float pen = r.x + (r.width - line.width) * across;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Letter& l = letters[i];
      const float size = l.size * scale;
      if (i > line.begin) pen += l.kern * scale;
      const FontAtlas::Glyph g = font.glyph(l.codepoint, l.bold);
      if (g.drawn) {
        LaidGlyph laid;
        laid.min = {pen + g.min.x * size, baseline + g.min.y * size};
        laid.max = {pen + g.max.x * size, baseline + g.max.y * size};
        laid.atlasMin = g.atlasMin;
        laid.atlasMax = g.atlasMax;
        laid.colour = l.colour;
        laid.fontSize = size;
        out.glyphs.push_back(laid);
        // The first quad seeds the bounds; starting from zero would pull the origin into the
        // union.
        lo = inked ? glm::min(lo, laid.min) : laid.min;
        hi = inked ? glm::max(hi, laid.max) : laid.max;
        inked = true;
      }
      // Glyphs that draw nothing, such as spaces, still move the pen.
      pen += l.advance * scale;
    }
  }
  out.lines = static_cast<int>(lines.size());
  out.inked = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return out;
}

}  // namespace render
