#pragma once
// A ground tile: when the run starts it textures its two renderers for the scenery variant the
// track builder picked.

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/renderer.h"
#include "engine/texture.h"

class SpawnObject;

class Ground : public engine::Component {
 public:
  const SpawnObject* trackBuilder = nullptr;                       // picks the scenery variant
  engine::MeshRenderer* surface = nullptr;                         // the playing surface
  engine::MeshRenderer* surround = nullptr;                        // its verge
  std::vector<std::shared_ptr<engine::Texture>> surfaceTextures;   // one per scenery variant
  std::vector<std::shared_ptr<engine::Texture>> surroundTextures;  // one per scenery variant

 protected:
  void onStart() override;
};
