/*
 * Holds scene definitions by build index and swaps the active scene. loadScene only notes the
 * request, after checking that the scene exists; performPending later hands it to loadNow, which
 * unloads the old scene, builds the new one and then calls onSceneLoaded.
 */
#include "engine/scene_manager.h"

#include <stdexcept>

#include "engine/world.h"

namespace engine {

void SceneManager::registerScene(SceneDefinition scene) {
  int index = scene.buildIndex;
  scenes_[index] = std::move(scene);
}

int SceneManager::buildIndexOf(const std::string& name) const {
  // Goes by ascending index, so the lowest wins when names repeat.
  for (auto& [index, s] : scenes_)
    if (s.name == name) return index;
  return -1;
}

void SceneManager::loadScene(int buildIndex) {
  if (!hasScene(buildIndex))
    throw std::logic_error("no scene with build index " + std::to_string(buildIndex));
  pending_ = buildIndex;
}

void SceneManager::loadScene(const std::string& name) {
  int index = buildIndexOf(name);
  if (index < 0) throw std::logic_error("no scene named '" + name + "'");
  pending_ = index;
}

std::string SceneManager::activeName() const {
  auto it = scenes_.find(active_);
  return it == scenes_.end() ? std::string() : it->second.name;
}

void SceneManager::performPending() {
  if (!pending_) return;
  int index = *pending_;
  // Cleared before loading, so a request made during the load is kept for the next call.
  pending_.reset();
  loadNow(index);
}

void SceneManager::loadNow(int buildIndex) {
  auto it = scenes_.find(buildIndex);
  if (it == scenes_.end())
    throw std::logic_error("no scene with build index " + std::to_string(buildIndex));
  int oldHandle = handle_;
  world_.unloadScene(oldHandle);
  // Raised before building, so the builder already sees the new scene's handle.
  ++handle_;
  active_ = buildIndex;
  ++loads_;
  {
    World::ConstructionScope scope(world_);
    it->second.build(world_);
  }
  if (onSceneLoaded) onSceneLoaded(buildIndex);
}

}  // namespace engine
