// `pulserun icon`: the game's icon as the desktop shows it, a square PNG whose rounded tile stands
// on a transparent background, with the gold star at its heart.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <string>

#include "support/temp_folder.h"

namespace {

struct Pixel {
  int r, g, b, a;
};

TEST(IconCommand, DrawsTheTileOnATransparentBackgroundWithTheStarInItsMiddle) {
  test_support::TempFolder folder{"pulserun-icon"};
  const std::string file = (folder / "icon.png").string();
  // Mesa keeps its compiler's memory until the process ends, which a leak check would blame on
  // the game (as in the play command's tests).
  const std::string command = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 '" +
                              std::string(PULSERUN_EXECUTABLE) + "' icon --size 64 '" + file + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);

  int width = 0, height = 0, channels = 0;
  unsigned char* rgba = stbi_load(file.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(rgba, nullptr) << stbi_failure_reason();
  ASSERT_EQ(width, 64);
  ASSERT_EQ(height, 64);
  const auto at = [&](int x, int y) {
    const unsigned char* p = rgba + (y * width + x) * 4;
    return Pixel{p[0], p[1], p[2], p[3]};
  };
  for (const auto& [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
    EXPECT_EQ(at(x, y).a, 0) << "the corner " << x << "," << y << " shows the desktop through";
  const Pixel tile = at(32, 6), star = at(32, 30);
  EXPECT_EQ(tile.a, 255) << "the tile is opaque";
  EXPECT_GT(tile.r, tile.g + 60) << "and pink at its top";
  EXPECT_EQ(star.a, 255);
  EXPECT_GT(star.r, 200) << "the star is gold";
  EXPECT_GT(star.g, 150);
  EXPECT_LT(star.b, 120);
  stbi_image_free(rgba);
}

}  // namespace
