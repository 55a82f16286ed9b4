/*
 * Builds a mip chain by repeated halving until both sides are one texel, each level read from the
 * one before it.
 */
#include "render/mip_levels.h"

#include <algorithm>

namespace render {

namespace {

MipLevel halve(const std::uint8_t* from, int width, int height) {
  MipLevel level;
  level.width = std::max(1, width / 2);
  level.height = std::max(1, height / 2);
  level.pixels.resize(static_cast<std::size_t>(level.width) * level.height * 4);
  // A side of one texel is not halved: its pairs are along the other side only.
  const int dx = width > 1 ? 1 : 0, dy = height > 1 ? 1 : 0;
  // Each output texel reads a 2×2 block. On a side of one texel the offset is 0, so the same
  // texels are read twice and the mean still divides by four.
  for (int y = 0; y < level.height; ++y)
    for (int x = 0; x < level.width; ++x) {
      const int sx = x * 2, sy = y * 2;
      const std::uint8_t* texels[4] = {
          from + (static_cast<std::size_t>(sy) * width + sx) * 4,
          from + (static_cast<std::size_t>(sy) * width + sx + dx) * 4,
          from + (static_cast<std::size_t>(sy + dy) * width + sx) * 4,
          from + (static_cast<std::size_t>(sy + dy) * width + sx + dx) * 4};
      unsigned alpha = 0, weighted[3] = {0, 0, 0}, plain[3] = {0, 0, 0};
      for (const std::uint8_t* t : texels) {
        alpha += t[3];
        for (int c = 0; c < 3; ++c) {
          // Weighting by alpha keeps hidden colour out: one opaque red texel among three
          // transparent black ones gives 65025 / 255 = 255 red, with alpha 64. Where all four are
          // transparent, the plain mean is used, avoiding a division by zero.
          weighted[c] += static_cast<unsigned>(t[c]) * t[3];
          plain[c] += t[c];
        }
      }
      std::uint8_t* out = &level.pixels[(static_cast<std::size_t>(y) * level.width + x) * 4];
      for (int c = 0; c < 3; ++c)
        out[c] = static_cast<std::uint8_t>(alpha > 0 ? (weighted[c] + alpha / 2) / alpha
                                                     : (plain[c] + 2) / 4);
      out[3] = static_cast<std::uint8_t>((alpha + 2) / 4);
    }
  return level;
}

}  // namespace

std::vector<MipLevel> mipLevelsBelow(const std::uint8_t* pixels, int width, int height) {
  std::vector<MipLevel> levels;
  while (width > 1 || height > 1) {
    // The caller's pixels serve the first pass only.
    const std::uint8_t* from = levels.empty() ? pixels : levels.back().pixels.data();
    levels.push_back(halve(from, width, height));
    width = levels.back().width;
    height = levels.back().height;
  }
  return levels;
}

}  // namespace render
