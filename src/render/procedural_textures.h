#pragma once
// The few textures the renderer paints for itself: plain white, a soft glow (halos and
// particles), a blurred disc (blob shadows), and the shapes of the ad panel.

#include <memory>

#include "engine/colour.h"
#include "engine/texture.h"

namespace render {

std::shared_ptr<engine::Texture> whiteTexture();
// White, alpha falling from 1 at the centre to 0 at the edge.
std::shared_ptr<engine::Texture> glowTexture(int size = 64);
// White, a disc whose alpha fades out softly over its outer half.
std::shared_ptr<engine::Texture> shadowTexture(int size = 64);
// A white rounded rectangle of `radius` pixels (for nine-slicing), with a soft edge.
std::shared_ptr<engine::Texture> roundedTexture(int size, float radius, float softness = 1.0f);
// A white ring of `thickness` pixels touching the texture's edge.
std::shared_ptr<engine::Texture> ringTexture(int size, float thickness);
// A white cross of two rounded bars, for a close button.
std::shared_ptr<engine::Texture> crossTexture(int size, float thickness);
// A vertical gradient from `bottom` to `top`.
std::shared_ptr<engine::Texture> gradientTexture(engine::Color bottom, engine::Color top);

}  // namespace render
