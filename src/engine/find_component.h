#pragma once
// Finding a scene's component from outside the scene: the first root object, in the order the
// roots were made, that carries a component of type T. A scene that wants to be reached puts
// such a component on a root of its own, so the component, and what it holds, goes with its
// scene. Meant for a driver's look-up once a scene load, not for every frame.

#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

template <class T>
T* findRootComponent(const World& world) {
  for (SceneObject* root : world.roots())
    if (T* found = root->getComponent<T>()) return found;
  return nullptr;
}

}  // namespace engine
