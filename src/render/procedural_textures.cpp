/*
 * Paints small textures on the CPU. Most shapes are a coverage function handed to paint, which
 * samples it at pixel centres, clamps it to 0..1 and stores it as the alpha of white, so colour
 * can come from a tint. Plain white and the gradient are filled directly. All of them clamp at
 * their edges.
 */
#include "render/procedural_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace render {

namespace {

// A white texture whose alpha is `coverage` at each pixel centre, in pixels from the centre.
std::shared_ptr<engine::Texture> paint(const char* name, int w, int h,
                                       const std::function<float(float, float)>& coverage) {
  auto t = engine::Texture::make(name, w, h, engine::Color::clear());
  const float cx = static_cast<float>(w) * 0.5f, cy = static_cast<float>(h) * 0.5f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float a =
          std::clamp(coverage(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy),
                     0.0f, 1.0f);
      t->setPixel(x, y, engine::Color{1.0f, 1.0f, 1.0f, a});
    }
  t->wrap = engine::TextureWrap::Clamp;
  return t;
}

// Eases from 0 to 1 with a flat slope at both ends: a quarter of the way gives 0.0625 * 2.5 =
// 0.16. The edges must differ, as their distance is the divisor.
float smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

std::shared_ptr<engine::Texture> whiteTexture() {
  auto t = engine::Texture::make("white", 2, 2, engine::Color::white());
  t->wrap = engine::TextureWrap::Clamp;
  return t;
}

std::shared_ptr<engine::Texture> glowTexture(int size) {
  const float r = static_cast<float>(size) * 0.5f;
  return paint("glow", size, size, [r](float x, float y) {
    // Distance is capped at 1, or the square below would rise again in the corners. Halfway out
    // the alpha is 0.25.
    const float d = std::min(1.0f, std::hypot(x, y) / r);
    return (1.0f - d) * (1.0f - d);
  });
}

std::shared_ptr<engine::Texture> shadowTexture(int size) {
  const float r = static_cast<float>(size) * 0.5f;
  return paint("blobShadow", size, size, [r](float x, float y) {
    const float d = std::hypot(x, y) / r;
    // Opaque up to 0.3 of the radius, one half at 0.65, gone at the rim.
    return 1.0f - smooth(0.3f, 1.0f, d);
  });
}

std::shared_ptr<engine::Texture> roundedTexture(int size, float radius, float softness) {
  const float half = static_cast<float>(size) * 0.5f;
  return paint("rounded", size, size, [=](float x, float y) {
    // A signed distance to the outline: the square is shrunk by the radius, the distance to that
    // core is measured, and the radius is taken off again. Negative values are inside.
    const float qx = std::fabs(x) - (half - radius), qy = std::fabs(y) - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float d = outside + std::min(std::max(qx, qy), 0.0f) - radius;
    // The outline itself gets alpha 0.5, and the ramp is `softness` pixels wide, at least half a
    // pixel to keep the divisor above zero.
    return 0.5f - d / std::max(softness, 0.5f);
  });
}

std::shared_ptr<engine::Texture> ringTexture(int size, float thickness) {
  const float outer = static_cast<float>(size) * 0.5f - 1.0f;
  return paint("ring", size, size, [=](float x, float y) {
    const float d = std::hypot(x, y);
    // Distance from the band's middle line decides. For size 256 and thickness 22 the line is at
    // 116, and alpha falls to 0.5 at 105 and 127.
    const float mid = outer - thickness * 0.5f;
    return thickness * 0.5f + 0.5f - std::fabs(d - mid);
  });
}

std::shared_ptr<engine::Texture> crossTexture(int size, float thickness) {
  const float reach = static_cast<float>(size) * 0.36f;
  return paint("cross", size, size, [=](float x, float y) {
    // Turns the point by 45 degrees, so the two bars run along the diagonals: (10, 10) becomes
    // (14.1, 0), on the first bar's axis.
    const float a = (x + y) * 0.70710678f, b = (x - y) * 0.70710678f;
    auto bar = [&](float along, float across) {
      const float qa = std::fabs(along) - reach;
      const float d = std::hypot(std::max(qa, 0.0f), across) - thickness * 0.5f;
      return 0.5f - d;
    };
    return std::max(bar(a, b), bar(b, a));
  });
}

std::shared_ptr<engine::Texture> gradientTexture(engine::Color bottom, engine::Color top) {
  auto t = engine::Texture::make("gradient", 2, 64);
  // Row 0 is exactly `bottom` and row 63 exactly `top`, hence the division by 63.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 2; ++x)
      t->setPixel(x, y, engine::lerp(bottom, top, static_cast<float>(y) / 63.0f));
  t->wrap = engine::TextureWrap::Clamp;
  return t;
}

}  // namespace render
