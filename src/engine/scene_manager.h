#pragma once
// Scenes by build index and name. Each scene is a function that builds its object tree (the
// authored scene, as code). A load requested during a frame happens at the end of that frame:
// every object not marked to outlive loads goes, the new scene is built, and the creation steps
// of all its active objects run before any start step.

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class World;

inline constexpr int kPersistentScene = -1;

struct SceneDefinition {
  int buildIndex = 0;
  std::string name;
  std::function<void(World&)> build;
};

class SceneManager {
 public:
  explicit SceneManager(World& world) : world_(world) {}

  void registerScene(SceneDefinition scene);
  bool hasScene(int buildIndex) const { return scenes_.count(buildIndex) != 0; }
  int buildIndexOf(const std::string& name) const;  // -1 when unknown

  // Requests a load at the end of the current frame; the last request of a frame wins.
  void loadScene(int buildIndex);
  void loadScene(const std::string& name);

  // The active scene; -1 before the first load.
  int activeBuildIndex() const { return active_; }
  std::string activeName() const;
  // Handle of the active scene's objects; a new value for every load.
  int activeHandle() const { return handle_; }
  int loadCount() const { return loads_; }
  // A load has been asked for and waits for the end of the frame.
  bool loadPending() const { return pending_.has_value(); }

  // Heard after each load, with the new build index.
  std::function<void(int)> onSceneLoaded;

 private:
  friend class World;
  // Performs a pending load (World, end of frame), or loads at once.
  void performPending();
  void loadNow(int buildIndex);

  World& world_;
  std::map<int, SceneDefinition> scenes_;
  std::optional<int> pending_;
  int active_ = -1;
  int handle_ = 0;
  int loads_ = 0;
};

}  // namespace engine
