// UI layout: canvas scaling to the screen, rectangles through anchors, pivots and parents,
// images (fill amount, native size) and scroll views.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_scroll.h"
#include "engine/world.h"

using namespace engine;

namespace {

void expectRect(Rect actual, Rect expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

class UiLayoutTest : public ::testing::Test {
 protected:
  // A rect under `parent` hanging from its top-left corner, `offset` from it.
  UiRect& topLeftRect(SceneObject& parent, vec2 size, vec2 offset) {
    SceneObject& o = world.createObject("element", &parent);
    UiRect& r = o.addComponent<UiRect>(size);
    r.setAnchor({0, 1});
    r.setPivot({0, 1});
    r.setAnchoredPosition(offset);
    return r;
  }

  World world;  // a 1080 x 1920 screen
  SceneObject& canvasObj = world.createObject("Canvas");
  Canvas& canvas = canvasObj.addComponent<Canvas>(vec2(1080, 1920));
};

TEST_F(UiLayoutTest, TheCanvasCoversTheScreenAndElementsLandInScreenPixels) {
  expectRect(canvas.pixelRect(), {0, 0, 1080, 1920});
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
  UiRect& r = topLeftRect(canvasObj, {200, 100}, {10, -20});
  expectRect(r.screenRect(), {10, 1800, 200, 100});
  EXPECT_EQ(r.anchoredPosition(), vec2(10, -20));

  // Centred anchor and pivot: the rectangle sits around the canvas centre.
  SceneObject& c = world.createObject("centre", &canvasObj);
  UiRect& centred = c.addComponent<UiRect>(vec2(100, 50));
  expectRect(centred.screenRect(), {490, 935, 100, 50});
  EXPECT_EQ(vec2(c.position()), vec2(540, 960));
}

TEST_F(UiLayoutTest, ScaleFollowsTheScreenByWidthHeightOrABlendAndNeverCutsALandscapeTop) {
  struct Case {
    Screen screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{540, 960}, 0.5f, 0.5f},
      {{1080, 2400}, 0.0f, 1.0f},
      {{1080, 2400}, 1.0f, 1.25f},
      {{1080, 2400}, 0.5f, std::sqrt(1.25f)},
      // Landscape: the whole reference height shows, whatever the match.
      {{1920, 1080}, 0.0f, 0.5625f},
      {{1920, 1080}, 0.5f, 0.5625f},
      {{2160, 1920}, 0.5f, 1.0f},
  };
  for (const Case& c : cases) {
    world.screen() = c.screen;
    canvas.matchWidthOrHeight = c.match;
    world.step(1.0 / 60);  // the canvas looks at the screen in its frame step
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f) << c.screen.width << "x" << c.screen.height;
    expectRect(canvas.pixelRect(), {0, 0, float(c.screen.width), float(c.screen.height)});
  }
}

TEST_F(UiLayoutTest, AScreenChangeKeepsAnchoredPositionsAndStretchedSizes) {
  UiRect& corner = topLeftRect(canvasObj, {200, 100}, {10, -20});
  SceneObject& panel = world.createObject("panel", &canvasObj);
  UiRect& stretched = panel.addComponent<UiRect>();
  stretched.stretchToParent();
  stretched.setSizeDelta({-40, -40});  // 20 in from every edge
  UiRect& inner = topLeftRect(panel, {50, 50}, {0, 0});

  world.screen() = {540, 960};
  world.step(1.0 / 60);
  expectRect(corner.screenRect(), {5, 900, 100, 50});
  EXPECT_EQ(corner.anchoredPosition(), vec2(10, -20));
  expectRect(stretched.screenRect(), {10, 10, 520, 940});
  expectRect(inner.screenRect(), {10, 925, 25, 25});
}

TEST_F(UiLayoutTest, ParentScaleAndNestingCarryIntoTheScreenRect) {
  SceneObject& button = world.createObject("button", &canvasObj);
  UiRect& outer = button.addComponent<UiRect>(vec2(200, 200));
  UiRect& icon = topLeftRect(button, {50, 50}, {0, 0});  // top-left of the button
  expectRect(icon.screenRect(), {440, 1010, 50, 50});
  button.setLocalScale({0.5f, 0.5f, 1.0f});  // a press scale tween
  expectRect(outer.screenRect(), {490, 910, 100, 100});
  expectRect(icon.screenRect(), {490, 985, 25, 25});
}

TEST(UiImage, FillAmountIsClampedToZeroToOne) {
  Image image;
  const std::pair<float, float> cases[] = {
      {0.4f, 0.4f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}, {1.0f, 1.0f}};
  for (auto [in, out] : cases) {
    image.setFillAmount(in);
    EXPECT_EQ(image.fillAmount(), out) << in;
  }
}

TEST_F(UiLayoutTest, SetNativeSizeTakesTheSpritesPixelSize) {
  auto sprite = Sprite::fromTexture("star", Texture::make("star", 64, 32));
  SceneObject& o = world.createObject("rank0", &canvasObj);
  Image& image = o.addComponent<Image>();
  image.setNativeSize();  // no sprite yet: nothing to take
  EXPECT_EQ(o.getComponent<UiRect>(), nullptr);
  image.sprite = sprite;
  image.setNativeSize();  // makes the missing UiRect
  ASSERT_NE(o.getComponent<UiRect>(), nullptr);
  EXPECT_EQ(o.getComponent<UiRect>()->size(), vec2(64, 32));

  image.sprite = Sprite::fromRect("part", sprite->texture, {0, 0}, {16, 8});
  image.setNativeSize();
  EXPECT_EQ(o.getComponent<UiRect>()->size(), vec2(16, 8));
}

TEST_F(UiLayoutTest, ScrollViewMovesItsContentWithinRange) {
  SceneObject& view = world.createObject("Scroll View", &canvasObj);
  view.addComponent<UiRect>(vec2(1000, 500));
  ScrollView& scroll = view.addComponent<ScrollView>();
  SceneObject& content = world.createObject("Content", &view);
  UiRect& c = content.addComponent<UiRect>();
  c.setAnchor({0.5f, 1});
  c.setPivot({0.5f, 1});  // hangs from the top, growing downwards
  c.setSize({1000, 2000});
  c.setAnchoredPosition({0, 0});
  scroll.content = &content;

  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);  // showing the top
  scroll.scrollBy({0, 300});                                   // drag up: the content rises
  EXPECT_NEAR(c.anchoredPosition().y, 300.0f, 1e-3f);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.8f, 1e-5f);
  scroll.scrollBy({0, 1e6f});
  EXPECT_NEAR(c.anchoredPosition().y, 1500.0f, 1e-3f);  // the bottom end, no gap
  EXPECT_EQ(scroll.verticalNormalizedPosition(), 0.0f);
  scroll.scrollBy({500, 0});  // not horizontal
  EXPECT_EQ(c.anchoredPosition().x, 0.0f);
  scroll.setVerticalNormalizedPosition(1.0f);
  EXPECT_NEAR(c.anchoredPosition().y, 0.0f, 1e-3f);

  c.setSize({1000, 400});  // shorter than the view: nothing to scroll
  scroll.scrollBy({0, 100});
  EXPECT_NEAR(c.anchoredPosition().y, 0.0f, 1e-3f);
}

}  // namespace
