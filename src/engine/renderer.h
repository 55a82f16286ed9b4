#pragma once
// Renderer components as data for the drawing backend: MeshRenderer draws a mesh with a material,
// SpriteRenderer a sprite in the world. Neither draws anything itself; render/ reads them.

#include <memory>

#include "engine/colored.h"
#include "engine/component.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/sprite.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
      : mesh(std::move(mesh)), sharedMaterial_(std::move(material)) {}

  std::shared_ptr<Mesh> mesh;
  bool visible = true;
  bool castShadows = true;

  // The material shared with other renderers; changing it changes all of them.
  const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
  void setSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownsMaterial_ = false;
  }

  // This renderer's own material: on first use a copy of the shared one (or a new default one)
  // that from then on only this renderer draws with, so changing it changes no other renderer.
  Material& material() {
    if (!ownsMaterial_) {
      sharedMaterial_ = sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_)
                                        : std::make_shared<Material>();
      ownsMaterial_ = true;
    }
    return *sharedMaterial_;
  }
  bool ownsMaterial() const { return ownsMaterial_; }

 private:
  std::shared_ptr<Material> sharedMaterial_;
  bool ownsMaterial_ = false;
};

class SpriteRenderer : public Component, public Colored {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::shared_ptr<Sprite> sprite) : sprite(std::move(sprite)) {}

  std::shared_ptr<Sprite> sprite;
  bool visible = true;
  bool flipX = false;
  bool flipY = false;
  // Higher orders draw later, over lower ones.
  int sortingOrder = 0;

  Color color() const override { return color_; }
  void setColor(Color color) override { color_ = color; }

 private:
  Color color_ = Color::white();
};

}  // namespace engine
