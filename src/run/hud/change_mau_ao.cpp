/*
 * Copies the track builder's chosen shirt texture onto this object's material once at start,
 * logging the cause and leaving the material alone when something needed is absent.
 */
#include "run/hud/change_mau_ao.h"

#include <string>

#include "engine/debug_log.h"
#include "engine/scene_object.h"
#include "run/track/spawn_object.h"

void ChangeMauAo::onStart() {
  renderer_ = object().getComponent<engine::MeshRenderer>();
  const SpawnObject* builder = trackBuilder;
  if (!renderer_ || !builder) {
    log().write("ChangeMauAo on \"" + object().name() + "\": " +
                (renderer_ ? "no track builder in the scene" : "the object has no MeshRenderer"));
    return;
  }
  // The index is checked before the texture is fetched, since a negative or too large choice has
  // no entry in the list.
  const int choice = builder->shirtChoice();
  if (choice < 0 || choice >= static_cast<int>(builder->shirtTextures.size())) {
    log().write("ChangeMauAo on \"" + object().name() + "\": shirt texture " +
                std::to_string(choice) + " is not among the track builder's " +
                std::to_string(builder->shirtTextures.size()) + " texturesEnemy");
    return;
  }
  renderer_->material().mainTexture = builder->shirtTexture();
}
