// The triangles of an image before they are drawn: the area a fill covers, nine-slicing that
// keeps the corners, and keeping the sprite's aspect.
#include <gtest/gtest.h>

#include <cmath>

#include "render/image_geometry.h"

namespace {

using engine::vec2;

float area(const std::vector<render::ShapePoint>& t) {
  float a = 0.0f;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const vec2 u = t[i + 1].position - t[i].position, v = t[i + 2].position - t[i].position;
    a += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
  }
  return a;
}

TEST(ImageGeometry, AFillCoversItsShareOfTheRectangle) {
  using M = engine::FillMethod;
  const M methods[] = {M::Horizontal, M::Vertical, M::Radial90, M::Radial180, M::Radial360};
  for (M method : methods)
    for (int origin = 0; origin < 4; ++origin)
      for (bool clockwise : {true, false})
        for (float amount : {0.0f, 0.1f, 0.5f, 0.8f, 1.0f}) {
          render::ImageShape s;
          s.rect = {-100, -50, 200, 100};
          s.type = engine::ImageType::Filled;
          s.fillMethod = method;
          s.fillOrigin = origin;
          s.fillClockwise = clockwise;
          s.fillAmount = amount;
          const auto triangles = render::imageTriangles(s);
          // Radial shares are of the angle, so only the ends and the half are shares of area.
          const bool linear = method == M::Horizontal || method == M::Vertical;
          if (linear || amount == 0.0f || amount == 1.0f ||
              (amount == 0.5f && method != M::Radial90))
            EXPECT_NEAR(area(triangles), amount * 20000.0f, 1.0f)
                << static_cast<int>(method) << " origin " << origin << " amount " << amount;
          else
            EXPECT_GT(area(triangles), 0.0f);
          for (const auto& p : triangles) {
            EXPECT_GE(p.position.x, -100.01f);
            EXPECT_LE(p.position.x, 100.01f);
            EXPECT_GE(p.uv.x, -0.001f);
            EXPECT_LE(p.uv.y, 1.001f);
          }
        }
}

TEST(ImageGeometry, NineSlicingKeepsTheCornersAndStretchesTheMiddle) {
  render::ImageShape s;
  s.rect = {0, 0, 400, 100};
  s.type = engine::ImageType::Sliced;
  s.spritePixels = {64, 64};
  s.border = {16, 16, 16, 16};
  const auto t = render::imageTriangles(s);
  EXPECT_EQ(t.size(), 9u * 6u);
  EXPECT_NEAR(area(t), 40000.0f, 1.0f);
  // The bottom-left corner quad keeps 16 units and the sprite's first 16 pixels.
  EXPECT_EQ(t[1].position, vec2(16, 0));
  EXPECT_FLOAT_EQ(t[1].uv.x, 0.25f);
  // Without borders it is one quad.
  s.border = engine::vec4(0.0f);
  EXPECT_EQ(render::imageTriangles(s).size(), 6u);
  // Borders wider than the rectangle shrink to fit it.
  s.border = {64, 0, 64, 0};
  s.rect = {0, 0, 64, 100};
  for (const auto& p : render::imageTriangles(s)) EXPECT_LE(p.position.x, 64.0f);
}

TEST(ImageGeometry, KeepingTheAspectShrinksAboutThePivot) {
  render::ImageShape s;
  s.rect = {-100, -50, 200, 100};  // pivot at the centre
  s.spritePixels = {50, 50};
  s.preserveAspect = true;
  const auto t = render::imageTriangles(s);
  EXPECT_NEAR(area(t), 10000.0f, 0.5f);
  EXPECT_EQ(t[0].position, vec2(-50, -50));
  s.rect = {0, 0, 200, 100};  // pivot at the bottom-left
  EXPECT_EQ(render::imageTriangles(s)[0].position, vec2(0, 0));
  EXPECT_TRUE(render::imageTriangles({{0, 0, 0, 10}}).empty());
}

}  // namespace
