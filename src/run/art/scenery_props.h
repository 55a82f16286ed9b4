#pragma once
// The things that stand beside the track on a ground tile, one set per scenery variant: trees,
// flower beds and garden lamps in the park; street lamps, speaker stacks and planters on the
// boulevard; palms, sunshades and speakers on the beach. Each set is two meshes, the props
// themselves (lit, painted by vertex colour) and their lights (drawn unlit, so they glow), in
// the tile's space (x across, z from 0 to the tile's length). Built once per process, when first
// asked for.

#include <memory>

#include "engine/mesh.h"

namespace scenes {

struct SceneryProps {
  std::shared_ptr<engine::Mesh> solid;
  std::shared_ptr<engine::Mesh> lights;
};

// Two layouts a variant takes in turn down the track, so that neighbouring tiles differ.
inline constexpr int kSceneryLayouts = 2;

const SceneryProps& sceneryProps(int variant, int layout);

}  // namespace scenes
