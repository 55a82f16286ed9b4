#pragma once
// Shows the run's scenery beside a ground tile: when the run starts it gives the tile's props
// and their lights the meshes of the scenery variant the track builder picked. It only reads the
// pick; nothing in the run depends on what it shows.

#include "engine/component.h"

namespace engine {
class MeshRenderer;
}

class SpawnObject;

class SceneryVariant : public engine::Component {
 public:
  const SpawnObject* trackBuilder = nullptr;  // picks the scenery variant
  int layout = 0;                             // which of the variant's layouts this tile shows
  engine::MeshRenderer* props = nullptr;
  engine::MeshRenderer* lights = nullptr;

 protected:
  void onStart() override;
};
