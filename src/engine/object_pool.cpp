/*
 * Keeps object ids per pool name and reuses the inactive objects among them. spawn scans a pool
 * for an object it can hand out and grows the pool through make when none is left. Whether an
 * object is in use is held only in its own active flag, so deactivating it is all that returning
 * it takes.
 */
#include "engine/object_pool.h"

#include <stdexcept>

#include "engine/world.h"

namespace engine {

void ObjectPools::createPool(const std::string& name, Prefab prefab, int initialCount,
                             SceneObject* holder) {
  Pool& pool = pools_[name];
  pool.prefab = std::move(prefab);
  pool.holder = holder ? holder->id() : kNoObject;
  // Without a holder the pool belongs to the scene active now, and dropScene forgets it by that
  // handle.
  pool.scene = holder ? holder->sceneHandle() : world_.scenes().activeHandle();
  pool.objects.clear();
  for (int i = 0; i < initialCount; ++i) make(pool);
}

SceneObject& ObjectPools::make(Pool& pool) {
  SceneObject* holder = world_.find(pool.holder);
  SceneObject& obj = world_.instantiate(pool.prefab, holder, /*active=*/false);
  pool.objects.push_back(obj.id());
  return obj;
}

SceneObject& ObjectPools::spawn(const std::string& name, vec3 position, quat rotation) {
  auto it = pools_.find(name);
  if (it == pools_.end())
    throw std::logic_error("no object pool named '" + name + "'; create it in the scene first");
  Pool& pool = it->second;
  SceneObject* chosen = nullptr;
  // Ids are looked up afresh because a pooled object may have been destroyed; those are skipped.
  for (ObjectId id : pool.objects) {
    SceneObject* obj = world_.find(id);
    if (obj && !obj->activeSelf() && !obj->destroyPending()) {
      chosen = obj;
      break;
    }
  }
  if (!chosen) chosen = &make(pool);
  // Placed while still inactive, so that code run by the activation sees the new position.
  chosen->setPosition(position);
  chosen->setRotation(rotation);
  chosen->setActive(true);
  return *chosen;
}

void ObjectPools::despawn(SceneObject& object) {
  object.setActive(false);
}

int ObjectPools::size(const std::string& name) const {
  auto it = pools_.find(name);
  return it == pools_.end() ? 0 : static_cast<int>(it->second.objects.size());
}

int ObjectPools::inUse(const std::string& name) const {
  auto it = pools_.find(name);
  if (it == pools_.end()) return 0;
  int n = 0;
  for (ObjectId id : it->second.objects)
    if (SceneObject* obj = world_.find(id); obj && obj->activeSelf()) ++n;
  return n;
}

void ObjectPools::dropScene(int sceneHandle) {
  std::erase_if(pools_, [&](const auto& p) { return p.second.scene == sceneHandle; });
}

}  // namespace engine
