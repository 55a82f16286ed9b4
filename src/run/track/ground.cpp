/*
 * Indexes both texture lists with the one variant the builder holds, so surface and verge match; a
 * null builder means variant 0, and a list too short gives null.
 */
#include "run/track/ground.h"

#include "run/track/spawn_object.h"

void Ground::onStart() {
  const int variant = trackBuilder ? trackBuilder->sceneryVariant() : 0;
  auto pick = [&](const std::vector<std::shared_ptr<engine::Texture>>& textures) {
    return static_cast<std::size_t>(variant) < textures.size()
               ? textures[static_cast<std::size_t>(variant)]
               : nullptr;
  };
  if (surface) surface->material().mainTexture = pick(surfaceTextures);
  if (surround) surround->material().mainTexture = pick(surroundTextures);
}
