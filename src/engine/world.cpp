/*
 * Owns the scene objects by id, carries their components through the lifecycle and drives the
 * services step by step. A component goes from onAttached or activateTree to runCreateAndEnable,
 * then into startQueue_, and on its start into frameList_; inside a construction scope its object
 * waits in constructed_ until the outermost scope closes. The flags created_, live_ and started_
 * keep a repeated pass from running a step twice. destroy() only queues an id; destroyNow later
 * takes the components out of both lists before it frees the objects.
 */
#include "engine/world.h"

#include <algorithm>
#include <atomic>

#include "engine/component.h"

namespace engine {

namespace {
World* g_current = nullptr;  // the newest live World
// Ids are unique across every World of the process, so a stale id never finds a new object.
std::atomic<ObjectId> g_nextId{1};
}  // namespace

World* World::current() {
  return g_current;
}

World::World()
    : audio_(std::make_unique<VirtualAudioDevice>()),
      tweens_(*this),
      pools_(*this),
      scenes_(*this) {
  older_ = g_current;
  if (older_) older_->newer_ = this;
  g_current = this;
}

World::~World() {
  // Every object goes through its disable and destroy steps while the services still exist.
  auto roots = rootOrder_;
  for (SceneObject* r : roots)
    if (find(r->id())) destroyNow(*r);
  objects_.clear();
  // Joins the neighbours around this World. With A, B and C made in that order, destroying B
  // leaves C current and linked to A; destroying C instead makes B current.
  if (older_) older_->newer_ = newer_;
  if (newer_) newer_->older_ = older_;
  if (g_current == this) g_current = older_;
}

void World::setAudioDevice(std::unique_ptr<AudioDevice> device) {
  audio_ = std::move(device);
}

// ---- objects -------------------------------------------------------------------------------

SceneObject& World::createObject(std::string name, SceneObject* parent) {
  auto obj = std::unique_ptr<SceneObject>(new SceneObject(*this, g_nextId++, std::move(name)));
  SceneObject& ref = *obj;
  registerObject(std::move(obj), parent);
  return ref;
}

void World::registerObject(std::unique_ptr<SceneObject> object, SceneObject* parent) {
  SceneObject& ref = *object;
  ref.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&ref);
  } else {
    // Only roots get a scene handle here: unloadScene checks roots alone, and their children go
    // with them.
    ref.scene_ = scenes_.activeHandle();
    rootOrder_.push_back(&ref);
  }
  ref.refreshActiveInHierarchy();
  objects_.emplace(ref.id(), std::move(object));
}

SceneObject& World::instantiate(const Prefab& prefab, SceneObject* parent, bool active) {
  ConstructionScope scope(*this);
  SceneObject& root = prefab.build(*this, parent);
  // Still inside the scope, so when it closes the tree is inactive and its creation steps wait for
  // a later activation.
  if (!active) root.setActive(false);
  return root;
}

void World::destroy(SceneObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyQueue_.push_back(object.id());
}

SceneObject* World::find(ObjectId id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second.get();
}

SceneObject* World::findByName(const std::string& name) const {
  for (SceneObject* r : rootOrder_) {
    if (r->name() == name) return r;
    if (SceneObject* found = r->findChild(name)) return found;
  }
  return nullptr;
}

std::vector<SceneObject*> World::roots() const {
  return rootOrder_;
}

// ---- lifecycle -----------------------------------------------------------------------------

World::ConstructionScope::ConstructionScope(World& world) : world_(world) {
  ++world_.constructionDepth_;
}

World::ConstructionScope::~ConstructionScope() {
  if (--world_.constructionDepth_ == 0) world_.endConstruction();
}

void World::endConstruction() {
  // Creation steps of everything built in the scope, in the order the components were added.
  std::vector<ObjectId> built;
  // The steps run below may open scopes of their own and refill constructed_, so the list is
  // emptied first.
  built.swap(constructed_);
  for (ObjectId id : built) {
    SceneObject* obj = find(id);
    if (!obj || !obj->activeInHierarchy()) continue;
    for (std::size_t i = 0; i < obj->components_.size(); ++i)
      runCreateAndEnable(*obj->components_[i]);
  }
}

void World::onAttached(Component& component) {
  SceneObject& obj = component.object();
  if (constructing()) {
    // Only the last id is compared: adding to A, A, B, A records A, B, A, and the component flags
    // make the second visit to A do nothing.
    if (constructed_.empty() || constructed_.back() != obj.id()) constructed_.push_back(obj.id());
    return;
  }
  if (obj.activeInHierarchy()) runCreateAndEnable(component);
}

// Creation runs once, even for a component that is switched off. Enabling is decided afterwards
// from fresh state, since onCreate may disable the component or its object. Each flag is set
// before its step, so a nested call does not repeat it.
void World::runCreateAndEnable(Component& c) {
  if (c.destroyed_) return;
  if (!c.created_) {
    c.created_ = true;
    c.onCreate();
  }
  if (c.enabled_ && !c.live_ && !c.destroyed_ && c.object().activeInHierarchy()) {
    c.live_ = true;
    c.onEnable();
    queueStart(c);
  }
}

void World::runDisable(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  c.onDisable();
}

void World::activateTree(SceneObject& root) {
  if (constructing()) {
    // Held back like everything else built in the scope.
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      constructed_.push_back(o->id());
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return;
  }
  if (!root.activeInHierarchy()) return;
  // Parents before children; a step may change the tree, so children are read as we go.
  for (std::size_t i = 0; i < root.components_.size(); ++i) {
    runCreateAndEnable(*root.components_[i]);
    if (!root.activeInHierarchy()) return;
  }
  for (std::size_t i = 0; i < root.children_.size(); ++i) {
    SceneObject* child = root.children_[i];
    if (child->activeInHierarchy()) activateTree(*child);
  }
}

void World::deactivateTree(SceneObject& root) {
  for (std::size_t i = 0; i < root.components_.size(); ++i) {
    Component& c = *root.components_[i];
    runDisable(c);
    // Routines stop even for a component that was not live; delayed calls are left alone here and
    // cancelled in destroyNow.
    routines_.stopAllOf(&c);
  }
  for (std::size_t i = 0; i < root.children_.size(); ++i) {
    SceneObject* child = root.children_[i];
    if (!child->activeInHierarchy()) deactivateTree(*child);
  }
}

void World::queueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  startQueue_.push_back(&c);
}

void World::runPendingStarts() {
  // Start steps may activate further objects; theirs run in this same pass, after the step that
  // activated them has returned.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    // destroyNow blanks entries of this queue instead of erasing them, so the index keeps its
    // place.
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again when enabled
    c->started_ = true;
    // runFrameSteps comes after this in the step, so a component still active then gets its first
    // onFrame in the same step as its onStart.
    frameList_.push_back(c);
    c->onStart();
  }
  startQueue_.clear();
}

void World::runFrameSteps() {
  std::size_t n = frameList_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = frameList_[i];
    // A switched-off component stays listed and is passed over, so once enabled again it resumes
    // at its old place in the order.
    if (c && c->isActiveAndEnabled()) c->onFrame();
  }
  if (frameListDirty_) {
    std::erase(frameList_, nullptr);
    frameListDirty_ = false;
  }
}

// Destroy steps may queue more objects, so this repeats until nothing is left. If a parent and
// then its child are queued, the first destruction frees both and find() gives null for the second
// id.
void World::flushDestroyed() {
  while (!destroyQueue_.empty()) {
    std::vector<ObjectId> now;
    now.swap(destroyQueue_);
    for (ObjectId id : now)
      if (SceneObject* obj = find(id)) destroyNow(*obj);
  }
}

// Works in passes over the whole subtree, parents first: disable steps, then destroy steps and
// removal from the schedulers, and freeing last, so a step can still reach the other objects of
// the subtree.
void World::destroyNow(SceneObject& object) {
  std::vector<SceneObject*> subtree;
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  for (SceneObject* o : subtree)
    for (auto& c : o->components_) runDisable(*c);
  for (SceneObject* o : subtree) {
    for (auto& c : o->components_) {
      if (c->created_ && !c->destroyed_) c->onDestroy();
      c->destroyed_ = true;
      routines_.stopAllOf(c.get());
      delayedCalls_.cancelAllOf(c.get());
      for (auto& q : startQueue_)
        if (q == c.get()) q = nullptr;
      for (auto& f : frameList_)
        if (f == c.get()) {
          f = nullptr;
          frameListDirty_ = true;
        }
    }
  }
  auto& siblings = object.parent_ ? object.parent_->children_ : rootOrder_;
  std::erase(siblings, &object);
  for (SceneObject* o : subtree) objects_.erase(o->id());
  if (frameListDirty_) {
    std::erase(frameList_, nullptr);
    frameListDirty_ = false;
  }
}

void World::unloadScene(int handle) {
  auto roots = rootOrder_;
  for (SceneObject* r : roots)
    if (find(r->id()) && r->scene_ == handle) destroyNow(*r);
  pools_.dropScene(handle);
}

void World::loadSceneNow(int buildIndex) {
  scenes_.loadNow(buildIndex);
}

// ---- the frame -----------------------------------------------------------------------------

void World::advance(const StepPlan& plan, const StepInput& input) {
  // A plan of three steps counts one advance and runs the input three times; a plan of none counts
  // the advance and runs nothing.
  time_.countAdvance();
  for (int i = 0; i < plan.steps; ++i) runStep(plan.stepSeconds, input);
}

void World::step(double realSeconds) {
  time_.countAdvance();
  runStep(realSeconds, {});
}

void World::runStep(double realSeconds, const StepInput& input) {
  time_.beginStep(realSeconds);
  audio_->update(realSeconds);
  if (beforeFrame) beforeFrame(*this);
  // step() passes an empty function, and calling that would throw.
  if (input) input();
  mainThread_.drain();
  // Components enabled later in the step, by a frame step, routine or tween, wait for the next
  // step to start.
  runPendingStarts();
  runFrameSteps();
  routines_.update(time_);
  delayedCalls_.update(time_);
  tweens_.update(time_.deltaTime());
  flushDestroyed();
  scenes_.performPending();
}

}  // namespace engine
