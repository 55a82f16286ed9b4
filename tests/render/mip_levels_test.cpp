// A texture's smaller levels: their sizes as GL rounds them, and texels that keep an edge's
// colour where its neighbours are transparent.
#include <gtest/gtest.h>

#include "render/mip_levels.h"

namespace {

using Pixels = std::vector<std::uint8_t>;

TEST(MipLevels, SizesHalveAndRoundDownToOneByOne) {
  const struct {
    int width, height;
    std::vector<std::pair<int, int>> below;
  } cases[] = {
      {4, 2, {{2, 1}, {1, 1}}},
      {5, 3, {{2, 1}, {1, 1}}},
      {1, 4, {{1, 2}, {1, 1}}},
      {1, 1, {}},
  };
  for (const auto& c : cases) {
    const Pixels image(static_cast<std::size_t>(c.width) * c.height * 4, 200);
    const auto levels = render::mipLevelsBelow(image.data(), c.width, c.height);
    ASSERT_EQ(levels.size(), c.below.size()) << c.width << "x" << c.height;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(levels[i].width, c.below[i].first);
      EXPECT_EQ(levels[i].height, c.below[i].second);
      EXPECT_EQ(levels[i].pixels, Pixels(levels[i].pixels.size(), 200))
          << "a flat image stays flat";
    }
  }
}

TEST(MipLevels, TransparentTexelsDoNotDarkenTheColour) {
  // Opaque red beside transparent black, then all four transparent in two colours.
  const Pixels edge = {255, 0, 0, 255, 0, 0, 0, 0};
  EXPECT_EQ(render::mipLevelsBelow(edge.data(), 2, 1)[0].pixels, (Pixels{255, 0, 0, 128}));
  const Pixels clear = {0, 0, 0, 0, 200, 100, 40, 0, 0, 0, 0, 0, 200, 100, 40, 0};
  EXPECT_EQ(render::mipLevelsBelow(clear.data(), 2, 2)[0].pixels, (Pixels{100, 50, 20, 0}));
}

}  // namespace
