#pragma once
// The run scene's painted textures and sprites: the crowd's shirts, the skies behind the track,
// the track and the ground beside it, the milestone banners, and soft blob shadows. Each is
// painted when first asked for and then shared for the rest of the process.

#include <memory>

#include "engine/sprite.h"
#include "engine/texture.h"

namespace art {

// How many shirts and scenery variants there are to choose from.
inline constexpr int kShirtCount = 4;
inline constexpr int kSceneryCount = 3;

// The size of the backdrop in world units, and how far up it the horizon lies (0 at its foot,
// 1 at its top) when it hangs 300 units ahead of the run's camera, which looks down by 18°.
inline constexpr float kSkyWidth = 220.0f;
inline constexpr float kSkyHeight = 440.0f;
inline constexpr float kSkyHorizon = 0.7216f;

// Shirt `index`: a bright colour with a print (stripes, dots, a star, zigzags), laid out for the
// figures' torso and sleeves (u once round the body, front at a quarter, v up the body).
std::shared_ptr<engine::Texture> shirtTexture(int index);
// The sky of scenery `variant`, by day or by night, with its skyline standing on the horizon.
// Its name is "day<variant>" or "night<variant>".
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
// A soft dark disc to lay under figures and items.
std::shared_ptr<engine::Texture> blobShadowTexture();

}  // namespace art
