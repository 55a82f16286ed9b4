#pragma once
// A material as data: which kind of shader draws it, a tint colour, a main texture with its
// scale and offset, how it blends, and a few named float parameters for the shader. Materials are
// shared between renderers through shared_ptr; MeshRenderer::material() gives a renderer its own
// copy when one renderer must look different from the others.

#include <map>
#include <memory>
#include <string>

#include "engine/colour.h"
#include "engine/texture.h"
#include "engine/transform_math.h"

namespace engine {

enum class ShaderKind {
  Unlit,     // colour × texture, no lighting
  Lit,       // simple directional light and ambient
  Sprite,    // sprites and UI: colour × texture, alpha blended
  Particle,  // additive or alpha-blended billboards
  Skybox,    // drawn behind everything, ignores depth
};

enum class BlendMode { Opaque, Transparent, Additive };

struct Material {
  std::string name;
  ShaderKind shader = ShaderKind::Lit;
  Color color = Color::white();
  std::shared_ptr<Texture> mainTexture;
  vec2 textureScale{1.0f};
  vec2 textureOffset{0.0f};
  BlendMode blend = BlendMode::Opaque;
  bool doubleSided = false;
  Color emission = Color::black();
  // Extra shader parameters by name, e.g. "glossiness"; an absent one reads as its fallback.
  std::map<std::string, float> floats;

  float getFloat(const std::string& key, float fallback = 0.0f) const {
    auto it = floats.find(key);
    return it == floats.end() ? fallback : it->second;
  }
  void setFloat(const std::string& key, float value) { floats[key] = value; }

  static std::shared_ptr<Material> make(std::string name, ShaderKind shader,
                                        Color color = Color::white(),
                                        std::shared_ptr<Texture> texture = nullptr) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->shader = shader;
    m->color = color;
    m->mainTexture = std::move(texture);
    if (shader == ShaderKind::Sprite) m->blend = BlendMode::Transparent;
    return m;
  }
};

}  // namespace engine
