#include "run/hud/change_mau_ao.h"

#include <string>

#include "engine/debug_log.h"
#include "engine/scene_object.h"
#include "run/track/spawn_object.h"

void ChangeMauAo::onStart() {
  renderer = object().getComponent<engine::MeshRenderer>();
  SpawnObject* builder = SpawnObject::ins;
  if (!renderer || !builder) {
    log().write("ChangeMauAo on \"" + object().name() + "\": " +
                (renderer ? "no track builder in the scene" : "the object has no MeshRenderer"));
    return;
  }
  const int id = builder->idOption;
  if (id < 0 || id >= static_cast<int>(builder->texturesEnemy.size())) {
    log().write("ChangeMauAo on \"" + object().name() + "\": shirt texture " + std::to_string(id) +
                " is not among the track builder's " +
                std::to_string(builder->texturesEnemy.size()) + " texturesEnemy");
    return;
  }
  renderer->material().mainTexture = builder->texturesEnemy[static_cast<std::size_t>(id)];
}
