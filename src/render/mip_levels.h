#pragma once
// The smaller levels of a texture, made on the CPU: each texel the mean of the 2×2 texels of the
// level above, its colour weighted by their alpha so that transparent texels do not darken an
// edge. Sizes halve and round down, as GL's do, to 1×1; an odd last row or column is left out.
// (The driver's own glGenerateMipmap would compile shaders for the work, costing a software
// renderer time and memory at the first frame.)

#include <cstdint>
#include <vector>

namespace render {

struct MipLevel {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA8, rows as in the level above
};

// The levels below an RGBA8 image of `width` × `height` texels, largest first; none for 1×1.
std::vector<MipLevel> mipLevelsBelow(const std::uint8_t* pixels, int width, int height);

}  // namespace render
