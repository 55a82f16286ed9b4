#pragma once
// Builds a frame's 3D draw lists from a World: its active renderers (meshes, jointed figures,
// sprites, particles) as seen by the main camera, their blob shadows and glows, the backdrop, the
// light and the screen effects. Reads the World only; issues no GL call.

#include "render/frame_lists.h"
#include "render/gpu_resources.h"

namespace engine {
class World;
}

namespace render {

// Textures of the renderer's own that the lists refer to.
struct OwnTextures {
  TextureEntry* glow = nullptr;    // a soft round glow: halos and default particles
  TextureEntry* shadow = nullptr;  // a blurred disc: blob shadows
};

void collectScene(engine::World& world, GpuResources& resources, const OwnTextures& own,
                  SceneLists& out);

}  // namespace render
