#pragma once
// The game's icon, as the desktop shows it: a star of the track inside its timing ring, on a
// rounded tile in the runner's pink and violet lit from the top, over a soft shadow. It is a
// small canvas of its own that the renderer draws like any screen (`pulserun icon`).

#include "engine/colour.h"

namespace engine {
class World;
class Camera;
}  // namespace engine

namespace art {

// Builds the icon into `world`, whose screen must be `pixels` square: a camera, whose clear
// colour is the background round the tile, and a canvas with the icon's parts painted at the
// size they show at, so every size is sharp. Returns the camera.
engine::Camera& buildAppIcon(engine::World& world, int pixels);

}  // namespace art
