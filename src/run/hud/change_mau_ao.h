#pragma once
// Dresses its object in the run's shirt colour: when the scene starts it gives its own renderer
// (a material of its own) the crowd dancers' texture that the track builder drew for this run.

#include "engine/component.h"
#include "engine/renderer.h"

class SpawnObject;

class ChangeMauAo : public engine::Component {
 public:
  const SpawnObject* trackBuilder = nullptr;  // draws the run's dancer texture
  engine::MeshRenderer* renderer() const { return renderer_; }

 protected:
  void onStart() override;

 private:
  engine::MeshRenderer* renderer_ = nullptr;
};
