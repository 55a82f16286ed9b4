#pragma once
// The light of a 3D frame, derived from its sky so that the scene sits in it: a warm sun from
// above, front-left; hemisphere ambient from the sky colour above and a warm bounce below; a cool
// rim light; and fog toward the sky's horizon colour, so the far track fades into the backdrop.
// A darker sky (night) dims the sun and cools the ambient.

#include "engine/colour.h"
#include "engine/transform_math.h"

namespace render {

struct Lighting {
  engine::vec3 sunDirection{0.0f, 1.0f, 0.0f};  // towards the sun
  engine::vec3 sunColour{1.0f};
  engine::vec3 skyAmbient{0.5f};
  engine::vec3 groundAmbient{0.3f};
  engine::vec3 rimColour{0.3f};
  engine::vec3 fogColour{0.5f};
  float fogStart = 20.0f;  // world units in front of the camera
  float fogEnd = 140.0f;
  float fogMax = 1.0f;
  // How much the sky's colour lifts toward white at the horizon.
  float horizonHaze = 0.22f;
};

// The light under a sky whose colour (the backdrop's, or the camera's background) is `sky`, and
// whose colour at the horizon before haze is `horizon`. Fog reaches its full strength by
// `farClip` at the latest.
Lighting lightingFor(engine::Color sky, engine::Color horizon, float farClip);

}  // namespace render
