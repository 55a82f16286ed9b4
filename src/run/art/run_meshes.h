#pragma once
// The run scene's item and effect models: the star, the soda can, the timing hoop, the hint gem,
// rings on the ground, the runner's shield and trails, and the goal arch. Sizes are full size
// unless a maker takes a `size` (models under the runner are drawn at 1/49).

#include <memory>

#include "engine/mesh.h"
#include "engine/transform_math.h"

namespace art {

// A puffy five-pointed star facing -z (toward the runner), faceted so that it glints as it turns.
std::shared_ptr<engine::Mesh> puffyStar(float radius, float depth);
// A soda can standing on y = 0: cyan body, a white wave round it, silver rims and a ring pull.
std::shared_ptr<engine::Mesh> sodaCan(float radius, float height);
// A hoop standing upright round the item, facing the runner.
std::shared_ptr<engine::Mesh> hoop(float radius, float tube);
// A cut gem, its point down: the fever hint.
std::shared_ptr<engine::Mesh> gem(float radius);
// A round bubble of `radius` whose middle stands `height` above the origin.
std::shared_ptr<engine::Mesh> bubble(float radius, float height);
// A flat ring lying on the ground `drop` below its object's origin.
std::shared_ptr<engine::Mesh> groundRing(float radius, float width, float drop = 0.0f);
// A streak lying just over the ground behind the runner, `width` across at its head and
// narrowing over `length` toward -z; v runs from its head (0) to its tail (1).
std::shared_ptr<engine::Mesh> trailRibbon(float width, float length);
// The finish arch over the whole track, its feet `span` apart around `middle`: striped posts,
// a chequered beam and balloons.
std::shared_ptr<engine::Mesh> goalArch(engine::vec3 middle, float span);

}  // namespace art
