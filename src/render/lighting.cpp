#include "render/lighting.h"

#include <algorithm>

namespace render {

namespace {

engine::vec3 rgb(engine::Color c) {
  return {c.r, c.g, c.b};
}

float luminance(engine::vec3 c) {
  return glm::dot(c, engine::vec3(0.299f, 0.587f, 0.114f));
}

}  // namespace

Lighting lightingFor(engine::Color skyColour, engine::Color horizon, float farClip) {
  Lighting l;
  const engine::vec3 sky = rgb(skyColour);
  const float day = std::clamp((luminance(sky) - 0.1f) / 0.55f, 0.0f, 1.0f);
  // Above, in front and to the left of a camera looking down +z, so the faces it sees are lit.
  l.sunDirection = glm::normalize(engine::vec3(-0.4f, 0.7f, -0.6f));
  l.sunColour = glm::mix(engine::vec3(0.6f, 0.62f, 0.85f), engine::vec3(1.0f, 0.9f, 0.74f), day) *
                (0.55f + 0.35f * day);
  l.skyAmbient = glm::mix(engine::vec3(0.6f), sky, 0.4f) * (0.7f + 0.1f * day);
  l.groundAmbient = engine::vec3(0.36f, 0.28f, 0.26f) * (0.65f + 0.35f * day);
  // A night sky's horizon glows less.
  l.horizonHaze = 0.1f + 0.12f * day;
  l.rimColour = glm::mix(engine::vec3(0.55f, 0.65f, 1.0f), sky, 0.4f) * 0.5f;
  l.fogColour = glm::mix(rgb(horizon), engine::vec3(1.0f), l.horizonHaze);
  l.fogEnd = std::min(l.fogEnd, farClip * 0.9f);
  l.fogStart = std::min(l.fogStart, l.fogEnd * 0.5f);
  return l;
}

}  // namespace render
