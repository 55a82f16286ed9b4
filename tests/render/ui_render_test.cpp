// The interface drawn over the game: filled images show their share, sprites their rectangle
// tinted, texts stay inside their rectangles, masks clip, and canvases stack by sorting order.
#include <gtest/gtest.h>

#include <memory>

#include "art/art.h"
#include "art/ui_parts.h"
#include "engine/camera.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_mask.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "gl_fixture.h"

namespace {

using engine::Color;
using engine::vec2;
using test_support::difference;
using test_support::Image;

// The camera clears to this colour, so a pixel that matches it is one where the interface drew
// nothing.
const Color kBackground = Color::rgba8(20, 20, 40);
const Color kRed = Color::rgba8(240, 30, 30);

class UiRender : public test_support::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The world's screen takes the size of the drawn frame, so that screenRect gives coordinates
    // that can be used directly to read pixels from it.
    world.screen() = {width_, height_};
    world.createObject("Main Camera").addComponent<engine::Camera>().background = kBackground;
    canvas = &makeCanvas(0);
  }
  // Positions and sizes in these tests are in units of a 1080 by 1920 canvas, not in pixels of the
  // frame; inside() does the conversion by way of screenRect.
  engine::SceneObject& makeCanvas(int order) {
    engine::SceneObject& c = world.createObject("Canvas");
    c.addComponent<engine::Canvas>(vec2(1080.0f, 1920.0f)).sortingOrder = order;
    return c;
  }
  // With no sprite given, a white one is used, so the tint alone decides the colour on screen.
  engine::Image& image(engine::SceneObject& parent, vec2 position, vec2 size, Color colour,
                       std::shared_ptr<engine::Sprite> sprite = nullptr) {
    engine::SceneObject& o =
        scenes::uiElement(world, "image", parent, {0.5f, 0.5f}, position, size);
    auto& i = o.addComponent<engine::Image>(sprite ? sprite : art::sprite("white", Color::white()));
    i.setColor(colour);
    return i;
  }
  // A point of an element's rectangle, (0, 0) its bottom-left and (1, 1) its top-right, in pixels.
  static vec2 inside(const engine::Component& c, vec2 unit) {
    const engine::Rect r = c.object().getComponent<engine::UiRect>()->screenRect();
    return {r.x + unit.x * r.width, r.y + unit.y * r.height};
  }

  engine::World world;
  // Points at an object that belongs to the world above; SetUp fills it in before each test body
  // runs.
  engine::SceneObject* canvas = nullptr;
};

TEST_F(UiRender, AFilledImageShowsItsShare) {
  using M = engine::FillMethod;
  struct Case {
    const char* what;
    M method;
    int origin;
    bool clockwise;
    float amount;
    // Both points are fractions of the image's rectangle, as inside() takes them: one must come
    // out red, the other as background.
    vec2 shown, hidden;
  };
  // The points sit well clear of the fill's edge. A fill of 0.3 from the right covers x above 0.7,
  // so 0.9 shows and 0.5 does not. The corner's sweep turns clockwise about the bottom left from
  // the left edge: half of it is 45 degrees, (0.2, 0.8) lies at about 14 and shows, (0.8, 0.2) at
  // about 76 and stays hidden.
  const Case cases[] = {
      {"half from the left", M::Horizontal, 0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
      {"a third from the right", M::Horizontal, 1, true, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
      {"half from the bottom", M::Vertical, 0, true, 0.5f, {0.5f, 0.2f}, {0.5f, 0.8f}},
      {"half from the top", M::Vertical, 1, true, 0.5f, {0.5f, 0.8f}, {0.5f, 0.2f}},
      {"a quarter clockwise from the top",
       M::Radial360,
       2,
       true,
       0.25f,
       {0.75f, 0.75f},
       {0.25f, 0.75f}},
      {"a quarter anticlockwise from the top",
       M::Radial360,
       2,
       false,
       0.25f,
       {0.25f, 0.75f},
       {0.75f, 0.75f}},
      {"a quarter clockwise from the bottom",
       M::Radial360,
       0,
       true,
       0.25f,
       {0.25f, 0.25f},
       {0.75f, 0.25f}},
      {"three quarters round", M::Radial360, 2, true, 0.75f, {0.25f, 0.25f}, {0.25f, 0.75f}},
      {"half a corner's sweep", M::Radial90, 0, true, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
      {"half an edge's sweep", M::Radial180, 0, true, 0.5f, {0.2f, 0.3f}, {0.8f, 0.3f}},
  };
  // The image is square, so angles in unit coordinates are the angles on screen and the radial
  // cases can be worked out from the points alone.
  engine::Image& bar = image(*canvas, {0, 0}, {600, 600}, kRed);
  bar.type = engine::ImageType::Filled;
  // One image serves all the cases, so each must set all four fill fields, or a value from the
  // case before would leak in.
  for (const Case& c : cases) {
    bar.fillMethod = c.method;
    bar.fillOrigin = c.origin;
    bar.fillClockwise = c.clockwise;
    bar.setFillAmount(c.amount);
    const Image frame = draw(world);
    EXPECT_LT(difference(frame.at(inside(bar, c.shown)), kRed), 0.05f) << c.what;
    EXPECT_LT(difference(frame.at(inside(bar, c.hidden)), kBackground), 0.05f) << c.what;
  }
  // The method of the last case still applies here; an amount of zero must leave even the centre
  // empty.
  bar.setFillAmount(0.0f);
  EXPECT_LT(difference(draw(world).at(inside(bar, {0.5f, 0.5f})), kBackground), 0.05f);
}

TEST_F(UiRender, AnImageShowsItsSpritesRectangleTinted) {
  auto texture = engine::Texture::make("two", 2, 1);
  texture->setPixel(0, 0, Color::rgba8(255, 0, 0));
  texture->setPixel(1, 0, Color::rgba8(0, 0, 255));
  // Nearest filtering keeps the red texel from blending into the blue one at the edge of the
  // sprite's rectangle.
  texture->filter = engine::TextureFilter::Nearest;
  // Takes the single texel at x = 1, the blue one.
  auto right = engine::Sprite::fromRect("right", texture, {1, 0}, {1, 1});
  engine::Image& blue = image(*canvas, {-250, 0}, {300, 300}, Color::white(), right);
  engine::Image& faded =
      image(*canvas, {250, 0}, {300, 300}, Color::white().withAlpha(0.5f), right);
  const Image frame = draw(world);
  frame.saveIfAsked("sprite_rect");
  // Sampled near the left edge, where red would appear if the whole texture were stretched over
  // the image instead of the sprite's part.
  EXPECT_LT(difference(frame.at(inside(blue, {0.1f, 0.5f})), Color::rgba8(0, 0, 255)), 0.05f);
  const Color half = frame.at(inside(faded, {0.5f, 0.5f}));
  // Half alpha averages the sprite with the background: blue is (1 + 40/255) / 2, about 0.58, and
  // red, which the sprite lacks, is half of 20/255, about 0.04.
  EXPECT_NEAR(half.b, (1.0f + kBackground.b) * 0.5f, 0.03f);
  EXPECT_NEAR(half.r, kBackground.r * 0.5f, 0.03f);
}

TEST_F(UiRender, TextInksInsideItsRectangleOnly) {
  engine::SceneObject& o =
      scenes::uiElement(world, "label", *canvas, {0.5f, 0.5f}, {0, 0}, {800, 200});
  auto& text = o.addComponent<engine::Text>("HELLO 42", 120);
  text.bold = true;
  const Image frame = draw(world);
  frame.saveIfAsked("text");
  const engine::Rect r = o.getComponent<engine::UiRect>()->screenRect();
  int insideInk = 0, outsideInk = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // Pixels this close to the background are not counted as ink, so the faintest antialiased
      // edges are left out.
      if (difference(frame.at(x, y), kBackground) < 0.1f) continue;
      // One pixel of slack on each side allows for rectangle edges that fall between pixels.
      const bool in =
          x >= r.x - 1 && x <= r.x + r.width + 1 && y >= r.y - 1 && y <= r.y + r.height + 1;
      (in ? insideInk : outsideInk)++;
    }
  // Without a minimum of ink inside, a frame with no text at all would pass the check for none
  // outside.
  EXPECT_GT(insideInk, 300);
  EXPECT_EQ(outsideInk, 0);
}

TEST_F(UiRender, AMaskClipsItsDescendants) {
  engine::SceneObject& window =
      scenes::uiElement(world, "window", *canvas, {0.5f, 0.5f}, {0, 0}, {400, 400});
  window.addComponent<engine::UiMask>();
  // The child is 900 wide in a window of 400, both centred, so the window shows only about 0.28 to
  // 0.72 of the child in each direction. The points at 0.1 and 0.95 below therefore fall outside
  // it.
  engine::Image& big = image(window, {0, 0}, {900, 900}, kRed);
  const Image frame = draw(world);
  const engine::Rect shown = window.getComponent<engine::UiRect>()->screenRect();
  EXPECT_LT(difference(frame.at(shown.center()), kRed), 0.05f);
  EXPECT_LT(difference(frame.at(inside(big, {0.1f, 0.5f})), kBackground), 0.05f);
  EXPECT_LT(difference(frame.at(inside(big, {0.5f, 0.95f})), kBackground), 0.05f);
}

TEST_F(UiRender, ImagesOfManySpritesShareADrawCall) {
  // Six columns and four rows, 160 and 200 units apart for images of 120, so none overlap.
  for (int i = 0; i < 24; ++i)
    image(*canvas,
          {-400.0f + 160.0f * static_cast<float>(i % 6),
           -400.0f + 200.0f * static_cast<float>(i / 6)},
          {120, 120}, Color::white(),
          art::sprite("s" + std::to_string(i), Color::rgba8(40 * (i % 6), 200, 10 * i)));
  // One too big for the atlas draws alone, and right.
  engine::Image& big = image(*canvas, {0, 600}, {300, 200}, Color::white(),
                             art::sprite("big", Color::rgba8(250, 250, 0), 300, 40));
  const Image frame = draw(world);
  // One call for the 24 small images that share the atlas, and one for the big one.
  EXPECT_LE(renderer_.lastFrame().drawCalls, 2);
  EXPECT_LT(difference(frame.at(inside(big, {0.5f, 0.5f})), Color::rgba8(250, 250, 0)), 0.03f);
}

TEST_F(UiRender, CanvasesStackBySortingOrder) {
  image(*canvas, {0, 0}, {1080, 1920}, kRed);
  // The green canvas is made later but gets the lower order, so red on top shows that the sorting
  // order decides and not the order of creation.
  canvas->getComponent<engine::Canvas>()->sortingOrder = 5;
  engine::SceneObject& below = makeCanvas(1);
  image(below, {0, 0}, {1080, 1920}, Color::rgba8(30, 220, 30));
  const Image frame = draw(world);
  EXPECT_LT(difference(frame.at(width_ / 2, height_ / 2), kRed), 0.05f);
}

}  // namespace
