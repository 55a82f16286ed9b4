#pragma once
// A scene object: a name, an active flag, a place in the hierarchy (parent and ordered children),
// a local transform, and the components that give it behaviour. Objects are owned by the World;
// game code holds plain pointers to objects of its own scene, or ObjectIds where an object may be
// destroyed before the holder.
//
// Child order is a contract with game code, which finds parts of an object by child index.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object_id.h"
#include "engine/transform_math.h"

namespace engine {

class Component;
class World;

enum class Space { Self, World };

class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  ObjectId id() const { return id_; }
  World& world() const { return *world_; }

  const std::string& name() const { return name_; }

  // Active flag: own, and in the hierarchy (own and every ancestor's).
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // Hierarchy.
  SceneObject* parent() const { return parent_; }
  // Moves this object under `parent` (nullptr: a root of its scene) as its last child. With
  // keepWorldPosition the world position, rotation and scale stay as they were.
  void setParent(SceneObject* parent, bool keepWorldPosition = true);
  std::size_t childCount() const { return children_.size(); }
  SceneObject* child(std::size_t index) const;
  const std::vector<SceneObject*>& children() const { return children_; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();
  // Depth-first search of the descendants by name; nullptr when none matches.
  SceneObject* findChild(const std::string& name) const;
  bool isDescendantOf(const SceneObject& ancestor) const;

  // Local transform.
  vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(vec3 p) {
    localPosition_ = p;
    transformChanged();
  }
  quat localRotation() const { return localRotation_; }
  void setLocalRotation(quat r) {
    localRotation_ = glm::normalize(r);
    transformChanged();
  }
  vec3 localScale() const { return localScale_; }
  void setLocalScale(vec3 s) {
    localScale_ = s;
    transformChanged();
  }
  void setLocalEulerAngles(vec3 degrees) {
    localRotation_ = eulerRotation(degrees);
    transformChanged();
  }

  // World transform, derived from the chain of parents. It is kept once worked out, until this
  // object's or an ancestor's local transform or parent changes, so reading it again costs
  // nothing; the values are exactly those of composing the chain afresh.
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  vec3 position() const;
  void setPosition(vec3 worldPosition);
  quat rotation() const;
  void setRotation(quat worldRotation);
  vec3 eulerAnglesWorld() const { return eulerAngles(rotation()); }
  void setEulerAnglesWorld(vec3 degrees) { setRotation(eulerRotation(degrees)); }
  vec3 lossyScale() const;
  vec3 forward() const { return rotation() * kForward; }
  vec3 right() const { return rotation() * kRight; }
  vec3 up() const { return rotation() * kUp; }
  vec3 transformPoint(vec3 local) const;
  vec3 inverseTransformPoint(vec3 world) const;

  // Moves by `delta`, along this object's own axes (Self) or the world's.
  void translate(vec3 delta, Space space = Space::Self);
  // Turns by Euler angles in degrees about this object's own axes (Self) or the world's.
  void rotate(vec3 eulerDegrees, Space space = Space::Self);
  // Turns so that the forward axis points at `worldTarget`.
  void lookAt(vec3 worldTarget, vec3 worldUp = kUp);

  // Components, in the order they were added.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // This object's first component of type T, else the first in its descendants, depth first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = true) const {
    if (auto* t = getComponent<T>()) return t;
    for (auto* c : children_) {
      if (!includeInactive && !c->activeSelf()) continue;
      if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren() const {
    std::vector<T*> out;
    collect<T>(out);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Marks this root object to outlive scene loads.
  void dontDestroyOnLoad();
  bool persistent() const;
  // The scene this object belongs to (the one of its root).
  int sceneHandle() const;

  bool destroyPending() const { return destroyPending_; }

 private:
  friend class World;
  SceneObject(World& world, ObjectId id, std::string name);

  void attach(std::unique_ptr<Component> component);
  void refreshActiveInHierarchy();

  // The cached world transform of this object (and, with kInverseCached, its inverse), worked
  // out from the parent's when missing. A cached object's parent is always cached too, so
  // dropping the cache can stop at any object that has none.
  enum : std::uint8_t { kWorldCached = 1, kInverseCached = 2 };
  void transformChanged() {
    if (cached_ != 0) dropWorldCache();
  }
  void dropWorldCache();
  void cacheWorld() const;
  const glm::mat4& worldMatrix() const {
    if (!(cached_ & kWorldCached)) cacheWorld();
    return worldMatrix_;
  }
  const glm::mat4& inverseWorldMatrix() const;
  template <class T>
  void collect(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* c : children_) c->collect<T>(out);
  }

  World* world_;
  ObjectId id_;
  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  int scene_ = 0;  // scene handle of a root; children use their root's
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  vec3 localPosition_{0.0f};
  quat localRotation_ = identityRotation();
  vec3 localScale_{1.0f};
  std::vector<std::unique_ptr<Component>> components_;

  mutable std::uint8_t cached_ = 0;
  mutable glm::mat4 worldMatrix_{1.0f};
  mutable glm::mat4 inverseWorldMatrix_{1.0f};
  mutable quat worldRotation_ = identityRotation();
  mutable vec3 worldScale_{1.0f};
};

}  // namespace engine
