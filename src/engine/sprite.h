#pragma once
// A sprite: a named rectangle of a texture, with its size in pixels (what an image's
// setNativeSize() takes) and a pivot. Sprites are shared through shared_ptr like textures.

#include <memory>
#include <string>

#include "engine/texture.h"
#include "engine/transform_math.h"

namespace engine {

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  // The sprite's rectangle in the texture, in pixels from the bottom-left.
  vec2 rectPosition{0.0f};
  vec2 rectSize{0.0f};
  vec2 pivot{0.5f, 0.5f};
  // World units of a sprite drawn by a SpriteRenderer: its pixel size / pixelsPerUnit.
  float pixelsPerUnit = 100.0f;

  vec2 pixelSize() const { return rectSize; }

  // A sprite covering the whole texture.
  static std::shared_ptr<Sprite> fromTexture(std::string name, std::shared_ptr<Texture> texture) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    if (texture)
      s->rectSize = vec2(static_cast<float>(texture->width), static_cast<float>(texture->height));
    s->texture = std::move(texture);
    return s;
  }

  // A sprite of the rectangle (x, y, width, height) of `texture`.
  static std::shared_ptr<Sprite> fromRect(std::string name, std::shared_ptr<Texture> texture,
                                          vec2 position, vec2 size) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = std::move(texture);
    s->rectPosition = position;
    s->rectSize = size;
    return s;
  }
};

}  // namespace engine
