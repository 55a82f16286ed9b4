#pragma once
// The figures of the run: one rig shape for the crowd and the runner (pelvis, spine, head, upper
// and lower arms and legs, feet, and what is worn on the head), made of rounded low-poly parts
// with a big head and big hands so they read at phone size. Rigs and their meshes are built once
// per process and shared by every figure that wears them.

#include <memory>

#include "engine/figure.h"
#include "engine/mesh.h"

namespace scenes {

// How many looks the crowd comes in; a group's dancers wear them in turn.
inline constexpr int kDancerLooks = 3;

// A crowd dancer of look `look` (0 .. kDancerLooks - 1), full size, its object's origin at the
// dancer's height above the ground. The torso and upper arms wear the run's shirt (the object's
// material); the clips are the dancers' animation player's.
std::shared_ptr<const engine::FigureRig> dancerRig(int look);

// The runner, authored at 1/49 of its shown size like every model under the scaled character,
// standing on its object's origin: a cap worn backwards and a scarf whose tail streams behind,
// in the runner's own colour; the shirt is the run's, like the crowd's.
std::shared_ptr<const engine::FigureRig> runnerRig();

// Every part of `rig` put together in its rest pose, as one mesh: what a MeshRenderer shows of
// the figure where no rig is drawn.
std::shared_ptr<engine::Mesh> restMesh(const engine::FigureRig& rig);

}  // namespace scenes
