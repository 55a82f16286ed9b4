#pragma once
// The run scene's shared art: the meshes, materials, rigs and sprites the runner, the beat
// groups, the track and its ground share. Made once per process (runArt()) and shared by every
// load of the scene; nothing in a run changes them (a renderer that must look different takes
// its own copy of a material).

#include <array>
#include <memory>
#include <vector>

#include "engine/figure.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "run/art/figures.h"
#include "run/art/run_textures.h"

namespace scenes {

struct RunArt {
  // Figures: the dancers' rigs by look, and what their mesh renderers show without a rig.
  std::array<std::shared_ptr<const engine::FigureRig>, kDancerLooks> dancerRigs;
  std::array<std::shared_ptr<engine::Mesh>, kDancerLooks> dancerBodies;
  std::shared_ptr<const engine::FigureRig> runnerRig;
  std::shared_ptr<engine::Mesh> runnerBody;
  // The warm ring on the ground under a dancer, which goes when it falls.
  std::shared_ptr<engine::Mesh> dancerRing;

  // Items: the star, the soda can, the hoop, the fever hint's gem. Their materials glow, so a
  // renderer gives them halos.
  std::shared_ptr<engine::Mesh> starMesh;
  std::shared_ptr<engine::Mesh> canMesh;
  std::shared_ptr<engine::Mesh> ringMesh;
  std::shared_ptr<engine::Mesh> markerMesh;

  // The runner's looks, at 1/49 like every model under it.
  std::shared_ptr<engine::Mesh> trail;
  std::shared_ptr<engine::Mesh> rollTrail;
  std::shared_ptr<engine::Mesh> shieldMesh;
  std::shared_ptr<engine::Mesh> auraMesh;
  std::shared_ptr<engine::Mesh> feverRing;
  std::shared_ptr<engine::Mesh> homeRing;
  std::shared_ptr<engine::Mesh> goalArch;
  std::shared_ptr<engine::Mesh> startPad;

  std::shared_ptr<engine::Material> starMat;
  std::shared_ptr<engine::Material> canMat;
  std::shared_ptr<engine::Material> ringMat;
  std::shared_ptr<engine::Material> sodaRingMat;
  std::shared_ptr<engine::Material> markerMat;
  std::shared_ptr<engine::Material> dancerMat;
  std::shared_ptr<engine::Material> shirtMat;
  std::shared_ptr<engine::Material> dangerMat;
  std::shared_ptr<engine::Material> shieldMat;
  std::shared_ptr<engine::Material> auraMat;
  std::shared_ptr<engine::Material> trailMat;
  std::shared_ptr<engine::Material> rollTrailMat;
  std::shared_ptr<engine::Material> feverRingMat;
  std::shared_ptr<engine::Material> homeRingMat;
  std::shared_ptr<engine::Material> archMat;
  // Particle looks, for the objects of particle effects.
  std::shared_ptr<engine::Material> ringParticleMat;
  std::shared_ptr<engine::Material> sparkleMat;
  std::shared_ptr<engine::Material> confettiMat;

  // The ground: the playing surface and the ground beside it (textured per scenery variant by
  // the tiles themselves), and the props' materials.
  std::shared_ptr<engine::Mesh> trackMesh;
  std::shared_ptr<engine::Mesh> vergeMesh;
  std::shared_ptr<engine::Material> groundMat;
  std::shared_ptr<engine::Material> propsMat;
  std::shared_ptr<engine::Material> propLightsMat;

  // What the track builder hands out: the shirts, the skies by day and night, the milestones.
  std::vector<std::shared_ptr<engine::Texture>> shirts;
  std::vector<std::shared_ptr<engine::Sprite>> daySkies, nightSkies;
  std::array<std::shared_ptr<engine::Sprite>, 4> milestones;
  std::vector<std::shared_ptr<engine::Texture>> tracks, verges;
};

const std::shared_ptr<const RunArt>& runArt();

}  // namespace scenes
