// The vertical layout group: children stacked from the top edge in child order, hidden ones and
// ones without a rectangle skipped, and the stack kept when the element is resized.
#include <gtest/gtest.h>

#include "engine/ui_canvas.h"
#include "engine/ui_layout_group.h"
#include "engine/ui_rect.h"
#include "engine/world.h"

using namespace engine;

namespace {

class VerticalLayoutGroupTest : public ::testing::Test {
 protected:
  UiRect& row(float height) {
    SceneObject& o = world.createObject("row", &content);
    UiRect& r = o.addComponent<UiRect>(vec2(800.0f, height));
    r.setAnchor({0.0f, 0.0f});
    r.setAnchoredPosition({37.0f, 51.0f});  // wherever a template left it
    return r;
  }
  // The row's top edge, in canvas units below the content's top edge.
  float top(UiRect& r) {
    return content.getComponent<UiRect>()->screenRect().max().y - r.screenRect().max().y;
  }

  World world;  // 1080 x 1920, canvas scale 1
  SceneObject& canvasObj = world.createObject("Canvas");
  Canvas& canvas = canvasObj.addComponent<Canvas>(vec2(1080, 1920));
  SceneObject& content = [this]() -> SceneObject& {
    SceneObject& o = world.createObject("content", &canvasObj);
    UiRect& r = o.addComponent<UiRect>(vec2(1000.0f, 1500.0f));
    r.setPivot({0.5f, 1.0f});
    return o;
  }();
  VerticalLayoutGroup& layout = content.addComponent<VerticalLayoutGroup>();
};

TEST_F(VerticalLayoutGroupTest, StacksActiveRowsFromTheTopInChildOrder) {
  layout.paddingTop = 20.0f;
  layout.spacing = 10.0f;
  UiRect& a = row(100.0f);
  UiRect& hidden = row(500.0f);
  hidden.object().setActive(false);
  world.createObject("no rect", &content);
  UiRect& b = row(265.0f);
  UiRect& c = row(50.0f);
  // A part hanging from the row's centre stays in the row's middle.
  SceneObject& part = world.createObject("part", &b.object());
  part.addComponent<UiRect>(vec2(100.0f, 100.0f)).setAnchoredPosition({0.0f, 0.0f});
  world.step(1.0 / 60);

  EXPECT_FLOAT_EQ(top(a), 20.0f);
  EXPECT_FLOAT_EQ(top(b), 130.0f);  // 20 + 100 + 10
  EXPECT_FLOAT_EQ(top(c), 405.0f);  // 130 + 265 + 10
  // Centred across the content.
  EXPECT_FLOAT_EQ(b.screenRect().center().x,
                  content.getComponent<UiRect>()->screenRect().center().x);
  EXPECT_EQ(part.getComponent<UiRect>()->screenRect().center(), b.screenRect().center());

  hidden.object().setActive(true);  // showing a row makes room for it
  world.step(1.0 / 60);
  EXPECT_FLOAT_EQ(top(b), 640.0f);  // 130 + 500 + 10
}

TEST_F(VerticalLayoutGroupTest, RowsStayUnderTheTopEdgeWhenTheContentGrows) {
  UiRect& a = row(100.0f);
  UiRect& b = row(100.0f);
  layout.layoutNow();
  content.getComponent<UiRect>()->setSize({1000.0f, 4000.0f});
  EXPECT_FLOAT_EQ(top(a), 0.0f);
  EXPECT_FLOAT_EQ(top(b), 100.0f);
}

}  // namespace
