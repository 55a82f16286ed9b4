/*
 * Turns marked-up UTF-8 text into runs of decoded characters with one style each, in a single pass
 * from left to right. parseRichText keeps a stack of styles whose top applies to the text being
 * read, while plain bytes gather in a pending buffer. At each '<' it asks readTag to judge what
 * stands before the next '>'; an accepted tag first flushes the pending bytes under the old style,
 * then pushes or pops. Whatever is refused stays in the text as literal characters.
 */
#include "render/rich_text.h"

#include <cctype>
#include <charconv>

#include "render/utf8.h"

namespace render {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, and a plain char may be negative.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Gives 0 to 15, the same for both cases ('a' and 'A' are 10), or -1 for a character that is no
// hex digit.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

enum class TagKind { Bold, Italic, Colour, Size };

// value points into the text being parsed, so a Tag must not outlive that text.
struct Tag {
  TagKind kind;
  bool closing;
  std::string_view value;
};

std::optional<Tag> readTag(std::string_view body) {
  bool closing = !body.empty() && body[0] == '/';
  if (closing) body.remove_prefix(1);
  std::string_view name = body, value;
  if (auto eq = body.find('='); eq != std::string_view::npos) {
    name = body.substr(0, eq);
    value = body.substr(eq + 1);
    // A matching pair of quotes is dropped, so size="20" and size=20 both give 20; a lone or
    // mismatched quote stays part of the value.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
  }
  const std::string n = lower(name);
  TagKind kind;
  if (n == "b")
    kind = TagKind::Bold;
  else if (n == "i")
    kind = TagKind::Italic;
  else if (n == "color" || n == "colour")
    kind = TagKind::Colour;
  else if (n == "size")
    kind = TagKind::Size;
  else
    return std::nullopt;
  const bool takesValue = kind == TagKind::Colour || kind == TagKind::Size;
  // A closing tag must carry no value, and an opening tag has one exactly when its kind takes one:
  // "b=1", "color=" and "/size=3" are all refused.
  if (closing ? !value.empty() : takesValue == value.empty()) return std::nullopt;
  return Tag{kind, closing, value};
}

}  // namespace

std::optional<engine::Color> parseColour(std::string_view value) {
  struct Named {
    const char* name;
    engine::Color colour;
  };
  // Names must be in lower case here, because the value is lowered before it is compared.
  static const Named kNames[] = {
      {"black", engine::Color::black()},
      {"white", engine::Color::white()},
      {"red", engine::Color::rgba8(255, 0, 0)},
      {"green", engine::Color::rgba8(0, 128, 0)},
      {"lime", engine::Color::rgba8(0, 255, 0)},
      {"blue", engine::Color::rgba8(0, 0, 255)},
      {"yellow", engine::Color::rgba8(255, 235, 4)},
      {"cyan", engine::Color::rgba8(0, 255, 255)},
      {"magenta", engine::Color::rgba8(255, 0, 255)},
      {"orange", engine::Color::rgba8(255, 165, 0)},
      {"purple", engine::Color::rgba8(128, 0, 128)},
      {"grey", engine::Color::rgba8(128, 128, 128)},
      {"gray", engine::Color::rgba8(128, 128, 128)},
  };
  if (!value.empty() && value[0] == '#') {
    std::string_view hex = value.substr(1);
    int digits[8] = {};
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    for (std::size_t i = 0; i < hex.size(); ++i)
      if ((digits[i] = hexDigit(hex[i])) < 0) return std::nullopt;
    // Each short digit stands for itself doubled, and 17 is 0x11: #f80 gives 255, 136, 0.
    if (hex.size() == 3)
      return engine::Color::rgba8(digits[0] * 17, digits[1] * 17, digits[2] * 17);
    auto pair = [&](int i) { return digits[i] * 16 + digits[i + 1]; };
    return engine::Color::rgba8(pair(0), pair(2), pair(4), hex.size() == 8 ? pair(6) : 255);
  }
  const std::string n = lower(value);
  for (const Named& named : kNames)
    if (n == named.name) return named.colour;
  return std::nullopt;
}

std::vector<StyledRun> parseRichText(std::string_view text, TextStyle base) {
  std::vector<StyledRun> runs;
  // The base style stays at the bottom and is not popped, so stack.back() is valid throughout.
  std::vector<TextStyle> stack{base};
  std::string pending;
  // Must run before the stack changes, since it styles the pending bytes with the current top.
  // Equal neighbours are joined: "a<b></b>c" gives one run, "ac".
  auto flush = [&] {
    if (pending.empty()) return;
    std::u32string decoded = decodeUtf8(pending);
    pending.clear();
    if (!runs.empty() && runs.back().style.bold == stack.back().bold &&
        runs.back().style.colour == stack.back().colour &&
        runs.back().style.size == stack.back().size)
      runs.back().text += decoded;
    else
      runs.push_back({std::move(decoded), stack.back()});
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        if (std::optional<Tag> tag = readTag(text.substr(i + 1, close - i - 1))) {
          TextStyle next = stack.back();
          bool understood = true;
          if (!tag->closing) {
            switch (tag->kind) {
              case TagKind::Bold:
                next.bold = true;
                break;
              case TagKind::Italic:
                break;
              case TagKind::Colour:
                next.colour = parseColour(tag->value);
                understood = next.colour.has_value();
                break;
              case TagKind::Size: {
                float size = 0.0f;
                auto [end, ec] =
                    std::from_chars(tag->value.data(), tag->value.data() + tag->value.size(), size);
                // The number must fill the whole value, so "12px" is refused, as are zero and
                // negative sizes.
                understood = ec == std::errc() && end == tag->value.data() + tag->value.size() &&
                             size > 0.0f;
                next.size = size;
                break;
              }
            }
          } else {
            understood = stack.size() > 1;
          }
          if (understood) {
            flush();
            if (tag->closing)
              stack.pop_back();
            else
              stack.push_back(next);
            i = close + 1;
            continue;
          }
        }
      }
    }
    // Only one byte is taken even when a tag was refused, so a real tag further on is still found:
    // in "a < <b>x" the first '<' becomes text and <b> works.
    pending.push_back(text[i]);
    ++i;
  }
  flush();
  return runs;
}

}  // namespace render
