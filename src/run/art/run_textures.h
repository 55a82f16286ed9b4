#pragma once
// The run scene's painted textures and sprites: the crowd's shirts, the skies behind the track,
// the track and the ground beside it, the milestone banners, the trail and the particles. Each is
// painted when first asked for and then shared for the rest of the process.

#include <memory>

#include "engine/sprite.h"
#include "engine/texture.h"

namespace art {

// How many shirts and scenery variants there are to choose from.
inline constexpr int kShirtCount = 4;
inline constexpr int kSceneryCount = 3;

// Shirt `index`: a bright colour with a print (stripes, dots, a star, zigzags), laid out for the
// figures' torso and sleeves (u once round the body, front at a quarter, v up the body).
std::shared_ptr<engine::Texture> shirtTexture(int index);
// The sky of scenery `variant`, by day or by night, as the backdrop that hangs far ahead of the
// run's camera: its rows run from the horizon (the bottom row, the colour far things fade into)
// to the top of the view, its columns across the view; the skyline stands on the horizon. Its
// name is "day<variant>" or "night<variant>".
std::shared_ptr<engine::Sprite> skySprite(int variant, bool night);
// The playing surface of scenery `variant`: calm and mid-dark, with its edge and lane marks
// (u down the track over one ground tile, v across it).
std::shared_ptr<engine::Texture> trackTexture(int variant);
// The ground beside the track of scenery `variant`: grass, paving or sand.
std::shared_ptr<engine::Texture> vergeTexture(int variant);
// The banner over the item at each fifth of a song: "20%" ... "80%", named "milestone<percent>".
std::shared_ptr<engine::Sprite> milestoneSprite(int percent);
// A streak fading from white at its head (v = 0) to nothing at its tail, soft at its sides.
std::shared_ptr<engine::Texture> trailTexture();
// Particle looks, white so that each particle's colour shows: a soft ring (the timing ring), a
// four-pointed sparkle (bursts of stars), and a scrap of confetti.
std::shared_ptr<engine::Texture> ringParticleTexture();
std::shared_ptr<engine::Texture> sparkleTexture();
std::shared_ptr<engine::Texture> confettiTexture();

}  // namespace art
