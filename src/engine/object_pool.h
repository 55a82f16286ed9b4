#pragma once
// Named object pools of the current scene. A pool makes its objects once, inactive, from a prefab;
// spawn hands out an inactive one at a position and rotation and activates it (making a new one
// when all are out); despawn takes it back, deactivated. Pools go with their scene.

#include <map>
#include <string>
#include <vector>

#include "engine/object_id.h"
#include "engine/prefab.h"
#include "engine/transform_math.h"

namespace engine {

class SceneObject;
class World;

class ObjectPools {
 public:
  explicit ObjectPools(World& world) : world_(world) {}

  // Makes `initialCount` objects of `prefab` under `holder`, inactive.
  void createPool(const std::string& name, Prefab prefab, int initialCount, SceneObject* holder);
  bool hasPool(const std::string& name) const { return pools_.count(name) != 0; }

  // An activated object of pool `name`, placed at the world position and rotation.
  SceneObject& spawn(const std::string& name, vec3 position, quat rotation);
  // Deactivates `object`; it is handed out again later.
  void despawn(SceneObject& object);

  // Objects ever made by the pool, and those now handed out.
  int size(const std::string& name) const;
  int inUse(const std::string& name) const;

  // Forgets every pool of scene `sceneHandle` (its objects go with the scene).
  void dropScene(int sceneHandle);

 private:
  struct Pool {
    Prefab prefab;
    ObjectId holder = kNoObject;
    int scene = 0;
    std::vector<ObjectId> objects;
  };
  SceneObject& make(Pool& pool);
  World& world_;
  std::map<std::string, Pool> pools_;
};

}  // namespace engine
