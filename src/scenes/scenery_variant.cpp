/*
 * Reads the track builder's pick once, at start, so it must be made before then; without a
 * builder, child 0 shows.
 */
#include "scenes/scenery_variant.h"

#include "engine/scene_object.h"
#include "track/spawn_object.h"

void SceneryVariant::onStart() {
  const int variant = SpawnObject::ins ? SpawnObject::ins->idOptionmap : 0;
  for (std::size_t i = 0; i < object().childCount(); ++i)
    if (engine::SceneObject* set = object().child(i))
      set->setActive(static_cast<int>(i) == variant);
}
