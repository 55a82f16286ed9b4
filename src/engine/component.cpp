/*
 * Forwards a component's requests to the services of its World, which is reached through the
 * owning object, so these calls need an attached component. Routines and delayed calls are
 * registered under this component's pointer, the key by which they are later found and stopped.
 */
#include "engine/component.h"

#include "engine/world.h"

namespace engine {

World& Component::world() const {
  return object_->world();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // While the object is missing or inactive, or onCreate is still to come, only the flag changes
  // and no lifecycle step runs.
  if (!object_ || !object_->activeInHierarchy() || !created_) return;
  if (enabled)
    world().runCreateAndEnable(*this);
  else
    world().runDisable(*this);
}

const FrameTime& Component::time() const {
  return world().time();
}
Input& Component::input() const {
  return world().input();
}
Random& Component::random() const {
  return world().random();
}
DebugLog& Component::log() const {
  return world().log();
}
SettingsStore& Component::settings() const {
  return world().settings();
}
GameEvents& Component::events() const {
  return world().events();
}

RoutineHandle Component::startRoutine(Routine routine) {
  return world().routines().start(this, std::move(routine), world().time());
}

void Component::stopRoutine(RoutineHandle handle) {
  world().routines().stop(handle);
}

void Component::stopAllRoutines() {
  world().routines().stopAllOf(this);
}

void Component::invoke(std::string name, float delaySeconds, std::function<void()> fn) {
  // The delay becomes an absolute due time on the World's clock, and the rate of 0 marks a call
  // that runs once.
  world().delayedCalls().schedule(this, std::move(name), world().time().time() + delaySeconds, 0.0,
                                  std::move(fn));
}

void Component::invokeRepeating(std::string name, float delaySeconds, float rateSeconds,
                                std::function<void()> fn) {
  // A zero or negative rate is passed on as 0, so the call runs once instead of repeating.
  world().delayedCalls().schedule(this, std::move(name), world().time().time() + delaySeconds,
                                  rateSeconds > 0.0f ? rateSeconds : 0.0, std::move(fn));
}

void Component::cancelInvoke(const std::string& name) {
  world().delayedCalls().cancel(this, name);
}

void Component::cancelAllInvokes() {
  world().delayedCalls().cancelAllOf(this);
}

bool Component::isInvoking(const std::string& name) const {
  return world().delayedCalls().pending(this, name);
}

}  // namespace engine
