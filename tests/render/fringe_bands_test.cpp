#include "render/fringe_bands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using render::fringeBands;
using render::fringeShift;
using render::PixelRect;

bool inside(const PixelRect& r, int x, int y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

int bandsHolding(const std::vector<PixelRect>& bands, int x, int y) {
  int count = 0;
  for (const PixelRect& band : bands) count += inside(band, x, y) ? 1 : 0;
  return count;
}

// Every pixel the fringe moves, and every pixel within `inward` of one, lies in exactly one
// band; the pixel in the middle of the screen lies in none when the fringe leaves it alone.
TEST(FringeBands, HoldEveryShiftedPixelOnceAndLeaveTheMiddle) {
  struct Case {
    int width, height;
    float strength;
    int inward;
  } cases[] = {
      {720, 1280, 0.032f, 0},   // an arrival's flash on a portrait screen
      {720, 1280, 0.032f, 12},  // what the copy for it holds
      {1280, 720, 0.08f, 0},    // full strength on a landscape screen
      {64, 64, 0.032f, 0},      // a small window: little or no middle
      {333, 517, 0.005f, 3},    // odd sizes, a faint fringe
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.width << "x" << c.height << " at " << c.strength << " reaching " << c.inward);
    const std::vector<PixelRect> bands = fringeBands(c.width, c.height, c.strength, c.inward);
    const PixelRect middle = render::fringeMiddle(c.width, c.height, c.strength);
    // Whether a pixel within `inward` along the axis shifts (a pixel shifts when either of its
    // axes does).
    auto nearShifting = [&](int size) {
      std::vector<bool> near(static_cast<std::size_t>(size));
      for (int i = 0; i < size; ++i)
        for (int d = -c.inward; d <= c.inward; ++d)
          if (i + d >= 0 && i + d < size && fringeShift(i + d, size, c.strength) != 0)
            near[static_cast<std::size_t>(i)] = true;
      return near;
    };
    const std::vector<bool> nearX = nearShifting(c.width), nearY = nearShifting(c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const int count = bandsHolding(bands, x, y);
        if (c.inward == 0) {
          ASSERT_EQ(count + (inside(middle, x, y) ? 1 : 0), 1)
              << "pixel " << x << "," << y << " is not in the bands or the middle alone";
        }
        ASSERT_LE(count, 1) << "pixel " << x << "," << y << " is in two bands";
        if (nearX[static_cast<std::size_t>(x)] || nearY[static_cast<std::size_t>(y)]) {
          ASSERT_EQ(count, 1) << "pixel " << x << "," << y << " shifts but is in no band";
        }
      }
    const bool middleStill = !nearX[static_cast<std::size_t>(c.width / 2)] &&
                             !nearY[static_cast<std::size_t>(c.height / 2)];
    if (middleStill) {
      EXPECT_EQ(bandsHolding(bands, c.width / 2, c.height / 2), 0);
    }
  }
}

TEST(FringeBands, NoneWithoutStrengthAndTheWholeScreenWhenNothingStaysStill) {
  EXPECT_TRUE(fringeBands(720, 1280, 0.0f, 4).empty());
  EXPECT_EQ(fringeBands(100, 100, 50.0f, 0), (std::vector<PixelRect>{{0, 0, 100, 100}}));
  // Too faint to move any pixel of a small screen: no band at all, not empty ones.
  EXPECT_TRUE(fringeBands(64, 64, 0.001f, 0).empty());
}

}  // namespace
