// The ad panel covers the game while an ad is on show, and its close button is where
// adCloseButton says, dim while closing would forfeit the reward.
#include <gtest/gtest.h>

#include "art/art.h"
#include "art/ui_parts.h"
#include "engine/camera.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/world.h"
#include "gl_fixture.h"

namespace {

using engine::Color;
using test_support::difference;
using test_support::Image;

// Fills the canvas with one flat green and draws it with and without an ad panel, so a sampled
// pixel near this green means the game shows through. The button tests take its rectangle from
// adCloseButton and read the drawn pixel at its centre, which ties the reported place to the
// painted one.
const Color kGame = Color::rgba8(30, 220, 30);

class AdPanelRender : public test_support::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The World's screen must match the framebuffer, or the canvas would be laid out for another
    // size.
    world.screen() = {width_, height_};
    world.createObject("Main Camera").addComponent<engine::Camera>();
    engine::SceneObject& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>(engine::vec2(1080.0f, 1920.0f));
    scenes::picture(world, "game", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920},
                    art::sprite("game", kGame));
  }
  // The rectangle is left, bottom, width, height, in pixels from the bottom-left as Image::at
  // expects.
  engine::vec2 closeCentre() const {
    const auto b = render::adCloseButton(width_, height_);
    return {b[0] + b[2] * 0.5f, b[1] + b[3] * 0.5f};
  }
  static float brightness(Color c) { return (c.r + c.g + c.b) / 3.0f; }
  engine::World world;
};

TEST_F(AdPanelRender, ItCoversTheGame) {
  const Image plain = draw(world);
  EXPECT_EQ(plain.pixels, draw(world, nullptr).pixels);
  const render::AdPanel ad{true, 12.0, false};
  const Image covered = draw(world, &ad);
  covered.saveIfAsked("ad_rewarded");
  int game = 0;
  // Every fourth pixel each way is enough: 68 x 120 = 8160 samples at 270 x 480.
  for (int y = 0; y < height_; y += 4)
    for (int x = 0; x < width_; x += 4) game += difference(covered.at(x, y), kGame) < 0.1f;
  EXPECT_EQ(game, 0);
}

TEST_F(AdPanelRender, TheCloseButtonSitsTopRightAndLightsUpWhenTheAdIsOver) {
  const auto b = render::adCloseButton(width_, height_);
  EXPECT_GE(b[0], width_ * 0.5f);
  // Heights count upwards, so on 480 rows the button's lower edge must be at 360 or above.
  EXPECT_GE(b[1], height_ * 0.75f);
  EXPECT_LE(b[0] + b[2], static_cast<float>(width_));
  EXPECT_LE(b[1] + b[3], static_cast<float>(height_));
  EXPECT_GE(b[3], height_ * 0.05f) << "big enough to tap";
  // The same at any size: a wide window keeps the button inside it.
  const auto wide = render::adCloseButton(1600, 900);
  EXPECT_LE(wide[0] + wide[2], 1600.0f);
  EXPECT_LE(wide[1] + wide[3], 900.0f);

  const render::AdPanel watching{true, 8.0, false};
  const render::AdPanel over{true, 0.0, true};
  const float dim = brightness(draw(world, &watching).at(closeCentre()));
  const Image done = draw(world, &over);
  done.saveIfAsked("ad_finished");
  // The margin keeps a rounding difference from passing as lighting up.
  EXPECT_GT(brightness(done.at(closeCentre())), dim + 0.15f);
}

}  // namespace
