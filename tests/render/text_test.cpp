// Text before it is drawn: UTF-8 decoding, the rich-text markup, and laying a text out in its
// rectangle (wrapping, alignment, shrinking to fit), with the system's DejaVu Sans.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui_rect.h"
#include "game_world.h"
#include "render/font_atlas.h"
#include "render/rich_text.h"
#include "render/text_layout.h"
#include "render/utf8.h"
#include "song_list/list_song_scene.h"
#include "widgets/fps_show.h"

namespace {

using render::kReplacementCharacter;

// Each row pins how much input one replacement character swallows. A malformed sequence collapses
// to a single one however many bytes it has, so the three bytes of the surrogate and the four past
// U+10FFFF each give one, while a byte that cannot continue the sequence, like the z after E2 96,
// is decoded afresh.
TEST(Utf8, DecodesAndReplacesWhatIsMalformed) {
  struct Case {
    const char* what;
    std::string bytes;
    std::u32string expected;
  };
  const char32_t bad = kReplacementCharacter;
  // A hex escape takes in every hex digit that follows it, so the letter after an escape here must
  // not be one of a to f; z is not a hex digit.
  const Case cases[] = {
      {"ascii", "Go!", U"Go!"},
      {"two bytes", "caf\xC3\xA9", U"caf\u00E9"},
      {"three bytes", "\xE2\x96\xB6 \xE2\x99\xAA", U"\u25B6 \u266A"},
      {"four bytes", "\xF0\x9F\x8E\xB5", U"\U0001F3B5"},
      {"a stray continuation byte", "a\x80z", {U'a', bad, U'z'}},
      {"a cut-off sequence", "a\xC3", {U'a', bad}},
      {"a cut-off sequence before ascii", "\xE2\x96z", {bad, U'z'}},
      {"an overlong form", "\xC0\xAF", {bad}},
      {"a surrogate", "\xED\xA0\x80", {bad}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {bad}},
  };
  for (const Case& c : cases) EXPECT_EQ(render::decodeUtf8(c.bytes), c.expected) << c.what;
}

// Nested tags add up on one run: the three openers before "FPS" yield a single run with colour,
// size and bold together, and the text after the last closer starts a second run with none of
// them.
TEST(RichText, SplitsStyledRuns) {
  auto runs = render::parseRichText("<color=black><size=19><b>FPS: 60</b></size></color> ok");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, U"FPS: 60");
  EXPECT_TRUE(runs[0].style.bold);
  EXPECT_EQ(runs[0].style.colour, engine::Color::black());
  EXPECT_EQ(runs[0].style.size, 19.0f);
  EXPECT_EQ(runs[1].text, U" ok");
  EXPECT_FALSE(runs[1].style.bold);
  // A run without a colour tag leaves the optional empty, which differs from holding some default
  // colour.
  EXPECT_FALSE(runs[1].style.colour.has_value());

  // Eight digits carry alpha last, so 80 hex becomes 128. The three-digit form doubles each digit,
  // 0f0 giving 0, 255, 0, and the value may stand in quotes.
  runs = render::parseRichText("<color=#FF000080>r</color><color='#0f0'>g</color>");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].style.colour, engine::Color::rgba8(255, 0, 0, 128));
  EXPECT_EQ(runs[1].style.colour, engine::Color::rgba8(0, 255, 0));
}

TEST(RichText, ShowsWhatIsNotMarkupAsText) {
  // Between them: a bare bracket, an unknown tag, an unfinished tag, a closer with no opener,
  // values that do not parse, and a value on a tag that takes none.
  const char* cases[] = {"a < b", "<u>x</u>",           "<b",
                         "</b>x", "<size=big>x</size>", "<color=nocolour>x</color>",
                         "<b=1>x"};
  for (const char* text : cases) {
    // The runs are joined before comparing because the parser may cut such text into several; what
    // matters is that no character is lost.
    std::u32string all;
    for (const auto& run : render::parseRichText(text)) all += run.text;
    EXPECT_EQ(all, render::decodeUtf8(text)) << text;
  }
}

// Every test gets a freshly loaded font. A fatal failure in SetUp keeps the test body from
// running, so the tests can rely on the font being loaded.
class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string message;
    ASSERT_TRUE(font.load(render::kRegularFontPath, render::kBoldFontPath, message)) << message;
  }
  // Fields not set here, bold among them, keep the defaults of TextBox; tests that need them fill
  // a box themselves.
  render::TextLayout lay(const std::string& text, engine::Rect rect, float size,
                         engine::TextAlignment alignment = engine::TextAlignment::Center) {
    render::TextBox box;
    box.rect = rect;
    box.fontSize = size;
    box.alignment = alignment;
    return render::layoutText(font, text, box);
  }
  render::FontAtlas font;
};

// The quads carry the distance field's margin round each glyph.
float margin(float size) {
  // The reach is measured in pixels at the bake size, so it is scaled by size over bake size to
  // match text laid out at that size.
  return size * static_cast<float>(render::FontAtlas::kReach) / render::FontAtlas::kBakePixels;
}

TEST_F(Layout, WrapsWithinTheWidth) {
  const engine::Rect r{-150, -200, 300, 400};
  const render::TextLayout t = lay("Watch a short video to keep running", r, 40);
  EXPECT_GE(t.lines, 3);
  EXPECT_EQ(t.scale, 1.0f);
  // The inked box is made of whole quads, so it may pass the rectangle by one margin on either
  // side even when the visible strokes do not.
  EXPECT_GE(t.inked.x, r.x - margin(40));
  EXPECT_LE(t.inked.x + t.inked.width, r.x + r.width + margin(40));
  // Explicit breaks break; blanks are not drawn.
  const render::TextLayout two = lay("a\nb", {0, 0, 500, 200}, 40);
  EXPECT_EQ(two.lines, 2);
  EXPECT_EQ(two.glyphs.size(), 2u);
  EXPECT_EQ(lay("a b", {0, 0, 500, 200}, 40).glyphs.size(), 2u);
}

// The vertical checks rest on y growing upwards: in a rectangle 300 high, text at the top has its
// box above 150 and text at the bottom starts below 100.
TEST_F(Layout, AlignsInTheRectangle) {
  using A = engine::TextAlignment;
  const engine::Rect r{0, 0, 1000, 300};
  const float m = margin(50);
  const render::TextLayout left = lay("PLAY", r, 50, A::TopLeft);
  const render::TextLayout right = lay("PLAY", r, 50, A::BottomRight);
  const render::TextLayout centre = lay("PLAY", r, 50, A::Center);
  EXPECT_NEAR(left.inked.x, r.x - m, 8.0f);
  EXPECT_GT(left.inked.y, 150.0f);
  EXPECT_NEAR(right.inked.x + right.inked.width, r.width + m, 8.0f);
  EXPECT_LT(right.inked.y, 100.0f);
  EXPECT_NEAR(centre.inked.x + centre.inked.width * 0.5f, 500.0f, 3.0f);
  EXPECT_NEAR(centre.inked.y + centre.inked.height * 0.5f, 150.0f, 12.0f);
}

TEST_F(Layout, ATextTooBigForItsRectangleShrinksToFit) {
  render::TextBox box;
  box.rect = {0, 0, 440, 70};
  box.fontSize = 50;
  box.bold = true;
  const render::TextLayout t = render::layoutText(font, "Neon Boulevard", box);
  EXPECT_EQ(t.lines, 1);
  EXPECT_LT(t.scale, 1.0f);
  // The margin is taken at the asked size of 50 although the text has shrunk, which makes this
  // bound slightly generous.
  EXPECT_LE(t.inked.x + t.inked.width, 440.0f + margin(50));
  // A word is made smaller rather than split, when two lines would fit the height.
  box.rect = {0, 0, 200, 140};
  // The box is reused, so bold is still set from the first half.
  box.fontSize = 56;
  const render::TextLayout caption = render::layoutText(font, "REPLAY", box);
  EXPECT_EQ(caption.lines, 1);
  EXPECT_LT(caption.scale, 1.0f);
}

// The song list's frame-rate label, with the widest figure it can show (and the count a moment of
// almost no length once made of a stay elsewhere), stays inside its plate at its own size.
TEST_F(Layout, TheFrameRateLabelStaysInsideItsPlate) {
  test_support::GameWorld game(scenes::kListSongScene, 540, 960);
  engine::SceneObject* label = nullptr;
  for (engine::SceneObject* root : game.world.roots())
    if (auto* overlay = root->getComponentInChildren<FPSShow>()) label = &overlay->object();
  ASSERT_NE(label, nullptr);
  ASSERT_NE(label->parent(), nullptr);
  const engine::Rect plate = label->parent()->getComponent<engine::UiRect>()->screenRect();
  const engine::UiRect& rect = *label->getComponent<engine::UiRect>();
  // One factor, taken from the widths, turns the label's local units into screen pixels. The sum
  // below adds scaled local x to the centre of the screen rectangle, so it holds only while local
  // x = 0 lies at the label's centre.
  const float toScreen = rect.screenRect().width / rect.localRect().width;
  for (double rate : {9999.99, 79803.0, 1e12}) {
    render::TextBox box;
    box.rect = rect.localRect();
    box.fontSize = 19;
    box.bold = true;
    box.alignment = engine::TextAlignment::TopLeft;
    const render::TextLayout t =
        render::layoutText(font, FPSShow::labelText(FPSShow::figure(rate)), box);
    EXPECT_EQ(t.lines, 1) << rate;
    // A scale of 1 matters as much as the single line: without it a label that had been shrunk to
    // fit would pass too.
    EXPECT_EQ(t.scale, 1.0f) << rate;
    // The inked box includes the distance field's margin, which draws nothing.
    const float inkedRight =
        rect.screenRect().center().x + (t.inked.x + t.inked.width - margin(19)) * toScreen;
    EXPECT_LE(inkedRight, plate.x + plate.width) << rate;
  }
}

TEST(FontAtlas, AMissingFontSaysWhereItLookedAndWhatToInstall) {
  render::FontAtlas font;
  std::string message;
  EXPECT_FALSE(font.load("/no/such/DejaVuSans.ttf", "/no/such/bold.ttf", message));
  EXPECT_NE(message.find("/no/such/DejaVuSans.ttf"), std::string::npos) << message;
  EXPECT_NE(message.find("fonts-dejavu-core"), std::string::npos) << message;
  EXPECT_FALSE(font.loaded());
  // A font that failed to load can still be asked for glyphs; it answers with one marked as not
  // drawn, and the layout below then comes out with no quads.
  EXPECT_FALSE(font.glyph(U'A', false).drawn);
  render::TextBox box;
  box.rect = {0, 0, 100, 100};
  EXPECT_TRUE(render::layoutText(font, "A", box).glyphs.empty());
}

TEST(FontAtlas, BakesEachGlyphOnceAndGrowsForMore) {
  render::FontAtlas font;
  std::string message;
  ASSERT_TRUE(font.load(render::kRegularFontPath, render::kBoldFontPath, message)) << message;
  const auto a = font.glyph(U'A', false);
  // Read after the first request for the glyph, so that the repeat below must leave it unchanged.
  const std::uint64_t revision = font.revision();
  EXPECT_TRUE(a.drawn);
  EXPECT_EQ(font.glyph(U'A', false).atlasMin, a.atlasMin);
  EXPECT_EQ(font.revision(), revision) << "a glyph is baked once";
  EXPECT_NE(font.glyph(U'A', true).atlasMin, a.atlasMin) << "bold has its own";
  const int height = font.height();
  // Covers 351 code points, even ones in bold and odd ones in regular, enough new glyphs to
  // outgrow the starting height.
  for (char32_t c = 0x20; c < 0x17F; ++c) font.glyph(c, c % 2 == 0);
  EXPECT_GT(font.height(), height);
  EXPECT_EQ(font.pixels().size(), static_cast<std::size_t>(font.width()) * font.height());
}

}  // namespace
