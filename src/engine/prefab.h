#pragma once
// A prefab is a function that builds an object tree: the template from which copies are made
// (pooled beat groups, flying stars, hint markers). The World builds it with the lifecycle held
// back until the whole tree exists, then runs the creation steps of its active objects.

#include <functional>
#include <string>

namespace engine {

class SceneObject;
class World;

struct Prefab {
  std::string name;
  // Builds the tree under `parent` (nullptr: a scene root) and returns its root.
  std::function<SceneObject&(World& world, SceneObject* parent)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
