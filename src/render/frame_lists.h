#pragma once
// What one frame draws in 3D, as plain lists built from the World before any GL call: the camera's
// view, mesh instances in batches, quads in world space (blob shadows, blended and additive
// billboards), the backdrop's layers, the light, and the screen effects' strengths.

#include <cstdint>
#include <vector>

#include "engine/colour.h"
#include "engine/material.h"
#include "engine/transform_math.h"
#include "render/gpu_resources.h"
#include "render/lighting.h"

namespace engine {
class SceneObject;
}

namespace render {

struct CameraView {
  bool valid = false;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  engine::vec3 position{0.0f};
  engine::vec3 forward{0.0f, 0.0f, 1.0f};
  engine::vec3 right{1.0f, 0.0f, 0.0f};
  engine::vec3 up{0.0f, 1.0f, 0.0f};
  engine::Color background = engine::Color::black();
  float farClip = 1000.0f;
  // The height of the view's top edge above the horizon, as the sine of its elevation.
  float topElevation = 0.5f;
};

enum class MeshShading { Unlit, LitFlat, LitRich };

// One instance: a mesh drawn once with its own transform and colours.
struct MeshDraw {
  MeshEntry* mesh = nullptr;
  TextureEntry* texture = nullptr;  // nullptr: plain white
  MeshShading shading = MeshShading::LitRich;
  engine::BlendMode blend = engine::BlendMode::Opaque;
  bool doubleSided = false;
  bool skybox = false;  // drawn round the camera, behind everything
  engine::vec4 textureTransform{1.0f, 1.0f, 0.0f, 0.0f};
  glm::mat4 model{1.0f};
  engine::Color colour = engine::Color::white();
  engine::vec3 emission{0.0f};
  float gloss = 0.35f;  // the sun's highlight on shaded meshes (the material's "glossiness")
  float depth = 0.0f;   // of its centre along the camera's forward axis
};

// The per-instance attributes as the mesh shader reads them.
struct InstanceData {
  float model[16];
  float normal[9];
  float colour[4];
  float emission[4];  // rgb, and the gloss in a
};

// Instances [first, first + count) of the frame's instance data, drawn in one call.
struct MeshBatch {
  MeshEntry* mesh = nullptr;
  TextureEntry* texture = nullptr;
  MeshShading shading = MeshShading::LitRich;
  engine::BlendMode blend = engine::BlendMode::Opaque;
  bool doubleSided = false;
  bool skybox = false;
  engine::vec4 textureTransform{1.0f, 1.0f, 0.0f, 0.0f};
  int first = 0;
  int count = 0;
};

enum class QuadKind : std::uint8_t { Blended = 0, Additive = 1, Shadow = 2 };

struct BillboardVertex {
  engine::vec3 position;
  engine::vec2 uv;
  std::uint8_t colour[4];
  float kind;
};

struct BillboardQuad {
  TextureEntry* texture = nullptr;
  float depth = 0.0f;
  int order = 0;  // a sprite's sorting order: higher draws later
  BillboardVertex corners[4];
};

// A run of quads drawn in one call.
struct QuadBatch {
  TextureEntry* texture = nullptr;
  int first = 0;  // in quads
  int count = 0;
};

// A sprite hung far ahead of the camera: drawn as the sky, filling what nothing else covers.
struct BackdropLayer {
  TextureEntry* texture = nullptr;
  engine::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
  engine::Color tint = engine::Color::white();
  engine::Color horizon = engine::Color::white();  // its bottom row's average, tinted
  engine::Color average = engine::Color::white();  // its average, tinted
  bool flat = false;       // one colour all over: the sky needs no texture for it
  bool covers = false;     // opaque all over: nothing behind it shows
  bool invisible = false;  // shows nothing (fully transparent, or faded out)
  float distance = 0.0f;
};

struct SceneLists {
  CameraView camera;
  std::vector<InstanceData> instances;
  std::vector<MeshBatch> opaqueBatches;
  std::vector<MeshBatch> transparentBatches;  // back to front
  std::vector<MeshBatch> skyboxBatches;
  std::vector<BillboardQuad> quads;  // shadows, then blended back to front, then additive
  std::vector<QuadBatch> shadowBatches;
  std::vector<QuadBatch> blendedBatches;
  std::vector<QuadBatch> additiveBatches;
  std::vector<BackdropLayer> backdrop;  // far to near
  Lighting light;
  float aberration = 0.0f;  // 0 skips the full-screen pass
  float vignette = 0.0f;
  float vignetteSmoothness = 0.2f;
  engine::Color vignetteColour = engine::Color::black();
  int triangles = 0;
  // Root objects holding an active Canvas, in drawing order.
  std::vector<engine::SceneObject*> canvases;
  bool hasContent() const {
    return !opaqueBatches.empty() || !transparentBatches.empty() || !skyboxBatches.empty() ||
           !quads.empty() || !backdrop.empty();
  }
};

}  // namespace render
