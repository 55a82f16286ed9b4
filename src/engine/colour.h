#pragma once
// An RGBA colour with float channels in 0..1, the form every colour takes in the engine: UI
// graphics, sprites, materials, particles and colour tweens. Art data is often written as 8-bit
// channels, so rgba8() converts from that form.

#include <glm/glm.hpp>

namespace engine {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  // From 8-bit channels (0..255), e.g. Color::rgba8(243, 22, 22, 255).
  static constexpr Color rgba8(int r, int g, int b, int a = 255) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
  }
  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  // Fully transparent black.
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

  glm::vec4 toVec4() const { return {r, g, b, a}; }
  static Color fromVec4(glm::vec4 v) { return {v.x, v.y, v.z, v.w}; }

  constexpr bool operator==(const Color&) const = default;
};

// Straight per-channel interpolation; t is not clamped.
inline Color lerp(Color from, Color to, float t) {
  return Color::fromVec4(glm::mix(from.toVec4(), to.toVec4(), t));
}

}  // namespace engine
