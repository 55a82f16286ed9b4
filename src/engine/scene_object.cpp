/*
 * Keeps a tree of objects whose active state and world transform follow from their parents.
 * Sibling order lives in the parent's children_, or in the World's rootOrder_ for roots, so
 * methods that reorder or reparent first pick one of the two lists. Local position, rotation and
 * scale are what is stored; world values are computed on demand, cached, and dropped down the
 * subtree by transformChanged(). A change of active state refreshes the flags of the whole subtree
 * first and only then tells the World.
 */
#include "engine/scene_object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/component.h"
#include "engine/world.h"

namespace engine {

SceneObject::SceneObject(World& world, ObjectId id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Under an inactive parent, switching the own flag leaves the effective state false before and
  // after, so the World is told nothing.
  bool was = activeInHierarchy_;
  refreshActiveInHierarchy();
  if (was == activeInHierarchy_) return;
  if (activeInHierarchy_)
    world_->activateTree(*this);
  else
    world_->deactivateTree(*this);
}

void SceneObject::refreshActiveInHierarchy() {
  // Reads the parent's effective flag, so a parent must be refreshed before its children; hence
  // the recursion runs top down.
  activeInHierarchy_ = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  for (auto& c : components_) c->objectActive_ = activeInHierarchy_;
  for (auto* c : children_) c->refreshActiveInHierarchy();
}

SceneObject* SceneObject::child(std::size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

int SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_->rootOrder_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneObject::setSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : world_->rootOrder_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  // The list holds plain pointers, so this doesn't destroy the object. The index then counts
  // places among the remaining siblings: with three objects in the list, 2 is the last place and
  // larger values clamp to it.
  list.erase(it);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void SceneObject::setAsLastSibling() {
  auto& list = parent_ ? parent_->children_ : world_->rootOrder_;
  setSiblingIndex(static_cast<int>(list.size()));
}

SceneObject* SceneObject::findChild(const std::string& name) const {
  for (auto* c : children_) {
    if (c->name_ == name) return c;
    if (auto* found = c->findChild(name)) return found;
  }
  return nullptr;
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
  for (auto* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPosition) {
  if (parent == parent_) return;
  if (parent == this || (parent && parent->isDescendantOf(*this))) return;  // no cycles
  // World values must be read while the old parent is still in place; after the switch they would
  // follow from the new one.
  vec3 worldPos = position();
  quat worldRot = rotation();
  vec3 worldScale = lossyScale();
  int oldScene = sceneHandle();

  auto& oldList = parent_ ? parent_->children_ : world_->rootOrder_;
  std::erase(oldList, this);
  parent_ = parent;
  transformChanged();
  auto& newList = parent_ ? parent_->children_ : world_->rootOrder_;
  newList.push_back(this);
  // Only a root's handle counts, so a child that becomes a root takes over the handle it had
  // through its old root.
  if (!parent_) scene_ = oldScene;

  if (keepWorldPosition) {
    setPosition(worldPos);
    setRotation(worldRot);
    vec3 parentScale = parent_ ? parent_->lossyScale() : vec3(1.0f);
    // A parent scale of almost zero can't be divided out, so the world scale is then used as it
    // is. Otherwise world 2 under a parent of 4 gives local 0.5.
    auto safeDiv = [](float a, float b) { return std::abs(b) < 1e-12f ? a : a / b; };
    localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)};
    transformChanged();
  }

  bool was = activeInHierarchy_;
  refreshActiveInHierarchy();
  if (was != activeInHierarchy_) {
    if (activeInHierarchy_)
      world_->activateTree(*this);
    else
      world_->deactivateTree(*this);
  }
}

void SceneObject::dropWorldCache() {
  cached_ = 0;
  for (auto* c : children_) c->transformChanged();
}

void SceneObject::cacheWorld() const {
  // The same products, in the same order, as composing the chain from the root each time.
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  if (parent_) {
    // Asking the parent for its matrix fills the caches up to the root first, which keeps the rule
    // that a cached object has a cached parent.
    worldMatrix_ = parent_->worldMatrix() * local;
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    worldScale_ = parent_->lossyScale() * localScale_;
  } else {
    worldMatrix_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  cached_ = kWorldCached;
}

const glm::mat4& SceneObject::inverseWorldMatrix() const {
  if (!(cached_ & kInverseCached)) {
    inverseWorldMatrix_ = glm::inverse(worldMatrix());
    cached_ |= kInverseCached;
  }
  return inverseWorldMatrix_;
}

glm::mat4 SceneObject::localToWorld() const {
  return worldMatrix();
}

glm::mat4 SceneObject::worldToLocal() const {
  return inverseWorldMatrix();
}

vec3 SceneObject::position() const {
  if (!parent_) return localPosition_;
  return vec3(parent_->worldMatrix() * glm::vec4(localPosition_, 1.0f));
}

void SceneObject::setPosition(vec3 worldPosition) {
  localPosition_ = parent_ ? vec3(parent_->inverseWorldMatrix() * glm::vec4(worldPosition, 1.0f))
                           : worldPosition;
  transformChanged();
}

quat SceneObject::rotation() const {
  if (!parent_) return localRotation_;
  // Called for its side effect: it fills worldRotation_ when the cache is empty.
  worldMatrix();
  return worldRotation_;
}

void SceneObject::setRotation(quat worldRotation) {
  worldRotation = glm::normalize(worldRotation);
  localRotation_ =
      parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRotation) : worldRotation;
  transformChanged();
}

vec3 SceneObject::lossyScale() const {
  if (!parent_) return localScale_;
  worldMatrix();
  return worldScale_;
}

vec3 SceneObject::transformPoint(vec3 local) const {
  return vec3(worldMatrix() * glm::vec4(local, 1.0f));
}

vec3 SceneObject::inverseTransformPoint(vec3 world) const {
  return vec3(inverseWorldMatrix() * glm::vec4(world, 1.0f));
}

void SceneObject::translate(vec3 delta, Space space) {
  vec3 worldDelta = space == Space::Self ? rotation() * delta : delta;
  setPosition(position() + worldDelta);
}

void SceneObject::rotate(vec3 eulerDegrees, Space space) {
  quat r = eulerRotation(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void SceneObject::lookAt(vec3 worldTarget, vec3 worldUp) {
  vec3 dir = worldTarget - position();
  if (glm::length(dir) < 1e-9f) return;
  setRotation(lookRotation(dir, worldUp));
}

void SceneObject::attach(std::unique_ptr<Component> component) {
  // Both fields are set before onAttached(), so the World is handed a component that already knows
  // its object and active state.
  component->object_ = this;
  component->objectActive_ = activeInHierarchy_;
  Component& ref = *component;
  components_.push_back(std::move(component));
  world_->onAttached(ref);
}

void SceneObject::dontDestroyOnLoad() {
  SceneObject* root = this;
  while (root->parent_) root = root->parent_;
  // The mark goes on the root, whichever object of the tree is asked, because sceneHandle() reads
  // only the root's.
  root->scene_ = kPersistentScene;
}

bool SceneObject::persistent() const {
  return sceneHandle() == kPersistentScene;
}

int SceneObject::sceneHandle() const {
  const SceneObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->scene_;
}

}  // namespace engine
