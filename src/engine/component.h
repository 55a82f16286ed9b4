#pragma once
// The base of every behaviour. The World calls the lifecycle steps in this order:
//   onCreate  once, when the object is first active in a loaded scene (or at once when the
//             component is added to an object that already is);
//   onEnable  on each activation (object active in the hierarchy and component enabled);
//   onStart   once, before the first onFrame, after the call that activated it has returned
//             (at the latest at the start of the next frame);
//   onFrame   every frame while active and enabled;
//   onDisable on each deactivation;
//   onDestroy once, when the object or the component goes.
// Timed routines and delayed calls belong to a component: routines stop when its object is
// deactivated or destroyed; delayed calls stop when the component is destroyed or cancelled.

#include <functional>
#include <string>

#include "engine/routine.h"

namespace engine {

class SceneObject;
class World;
class FrameTime;
class Input;
class Random;
class DebugLog;
class SettingsStore;
class GameEvents;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  SceneObject& object() const { return *object_; }
  World& world() const;

  // Own enabled flag; the component runs when enabled and its object is active in the hierarchy.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && !destroyed_ && objectActive_; }

  // Shortcuts to the World's services.
  const FrameTime& time() const;
  Input& input() const;
  Random& random() const;
  DebugLog& log() const;
  SettingsStore& settings() const;
  GameEvents& events() const;

  // Starts a timed routine; it runs at once up to its first wait. Stops when this component's
  // object is deactivated or destroyed, or through the returned handle.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

  // Calls `fn` after `delaySeconds` of scaled time; `name` lets it be cancelled. Repeating calls
  // run first after `delaySeconds`, then every `rateSeconds`.
  void invoke(std::string name, float delaySeconds, std::function<void()> fn);
  void invokeRepeating(std::string name, float delaySeconds, float rateSeconds,
                       std::function<void()> fn);
  void cancelInvoke(const std::string& name);
  void cancelAllInvokes();
  bool isInvoking(const std::string& name) const;

  bool created() const { return created_; }
  bool started() const { return started_; }

 protected:
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onFrame() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class World;
  friend class SceneObject;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;  // onEnable has run and onDisable has not
  bool destroyed_ = false;
  // The object's active-in-hierarchy flag, kept here by the object: the frame loop asks every
  // started component each frame, and reading the flag here spares a visit to each object.
  bool objectActive_ = false;
};

}  // namespace engine
