#pragma once
// The World: every scene object, the loaded scenes, and the services game code uses (time, input,
// random, debug log, settings, audio, platform, routines, delayed calls, tweens, pools). It steps
// the game one frame at a time in a fixed order (see step()).
//
// Game code's static classes reach the World through World::current(): the most recently
// constructed World that is still alive.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/app_services.h"
#include "engine/audio.h"
#include "engine/debug_log.h"
#include "engine/delayed_calls.h"
#include "engine/frame_time.h"
#include "engine/game_events.h"
#include "engine/input.h"
#include "engine/main_thread_queue.h"
#include "engine/object_pool.h"
#include "engine/platform_services.h"
#include "engine/prefab.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/settings_store.h"
#include "engine/step_plan.h"
#include "engine/tween.h"

namespace engine {

class World {
 public:
  World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  static World* current();

  // Services.
  FrameTime& time() { return time_; }
  const FrameTime& time() const { return time_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  DebugLog& log() { return log_; }
  // What happens in the game, for the driver that listens (the simulator's event stream).
  GameEvents& events() { return events_; }
  Screen& screen() { return screen_; }
  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  DelayedCalls& delayedCalls() { return delayedCalls_; }
  TweenManager& tweens() { return tweens_; }
  ObjectPools& pools() { return pools_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  // The objects that outlive every scene (the music player, the ad service), for scene builders.
  AppServices& appServices() { return appServices_; }

  // Settings default to an in-memory store; the application sets the durable one (not owned).
  SettingsStore& settings() { return *settings_; }
  void setSettings(SettingsStore& store) { settings_ = &store; }
  // Audio defaults to the virtual device.
  AudioDevice& audio() { return *audio_; }
  void setAudioDevice(std::unique_ptr<AudioDevice> device);
  // Hands the device over (to be wrapped, say); set another before any sound is made.
  std::unique_ptr<AudioDevice> takeAudioDevice() { return std::move(audio_); }
  // Platform services default to a recorder.
  PlatformServices& platform() { return *platform_; }
  void setPlatform(PlatformServices& platform) { platform_ = &platform; }

  // Objects. A new object is active, a root of the active scene unless given a parent.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  // Builds a copy of `prefab` under `parent`; its lifecycle starts once the whole tree exists.
  SceneObject& instantiate(const Prefab& prefab, SceneObject* parent = nullptr, bool active = true);
  // Destroys at the end of the frame (children with it).
  void destroy(SceneObject& object);
  SceneObject* find(ObjectId id) const;
  // The first object with this name, searching roots in order, depth first.
  SceneObject* findByName(const std::string& name) const;
  std::vector<SceneObject*> roots() const;
  std::size_t objectCount() const { return objects_.size(); }

  // Holds back the lifecycle of objects made while a scope is open (used while building scenes
  // and prefabs); when the outermost scope closes, their active objects are created and enabled.
  class ConstructionScope {
   public:
    explicit ConstructionScope(World& world);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    World& world_;
  };

  // Loads a scene at once (start-up and tests); during a frame use scenes().loadScene.
  void loadSceneNow(int buildIndex);

  // The step's input phase: the driver's (a script, a bot, a player), run after the step's time
  // has begun.
  using StepInput = std::function<void()>;

  // One frame of the driver: the plan's steps (engine/step_plan.h), each fed by `input`. The frame
  // counts once in the time's advances, however many steps it takes (a frame-rate overlay counts
  // those).
  void advance(const StepPlan& plan, const StepInput& input = {});
  // A frame of one step of `realSeconds` (at most kStepSeconds is expected), without the
  // driver's input: tests and tools that step a World by hand.
  void step(double realSeconds);

  // Heard at the start of every step's input phase, before the driver's input (a test rig
  // settles an ad network with it).
  std::function<void(World&)> beforeFrame;

 private:
  friend class SceneObject;
  friend class Component;
  friend class SceneManager;

  void registerObject(std::unique_ptr<SceneObject> object, SceneObject* parent);
  void onAttached(Component& component);
  void activateTree(SceneObject& root);    // lifecycle for newly active objects
  void deactivateTree(SceneObject& root);  // lifecycle for newly inactive objects
  void runCreateAndEnable(Component& component);
  void runDisable(Component& component);
  void queueStart(Component& component);
  void runPendingStarts();
  void runFrameSteps();
  void flushDestroyed();
  // One step, in the order:
  //   1. time: the step's scaled and real durations; the audio device advances;
  //   2. input: beforeFrame, the driver's input, then work handed over from other threads (ad
  //      events and their callbacks);
  //   3. pending start steps, including those of objects activated by other start steps;
  //   4. frame steps, in the order components started;
  //   5. timed routines, then delayed calls;
  //   6. tweens;
  //   7. deferred destruction, then a requested scene load, last, so that nothing of this step
  //      still refers to what goes.
  void runStep(double realSeconds, const StepInput& input);
  void destroyNow(SceneObject& object);
  void unloadScene(int handle);
  void endConstruction();
  bool constructing() const { return constructionDepth_ > 0; }

  FrameTime time_;
  Input input_;
  Random random_;
  DebugLog log_;
  GameEvents events_;
  Screen screen_;
  MainThreadQueue mainThread_;
  AppServices appServices_;
  MemorySettingsStore memorySettings_;
  SettingsStore* settings_ = &memorySettings_;
  std::unique_ptr<AudioDevice> audio_;
  RecordingPlatformServices recordingPlatform_;
  PlatformServices* platform_ = &recordingPlatform_;
  RoutineScheduler routines_;
  DelayedCalls delayedCalls_;
  TweenManager tweens_;
  ObjectPools pools_;
  SceneManager scenes_;

  std::unordered_map<ObjectId, std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> rootOrder_;  // roots in creation order
  int constructionDepth_ = 0;
  std::vector<ObjectId> constructed_;
  std::vector<Component*> startQueue_;
  std::vector<Component*> frameList_;
  bool frameListDirty_ = false;
  std::vector<ObjectId> destroyQueue_;
  // The live Worlds in the order they were made, as a list through each of them: a World that
  // goes takes itself out wherever it stands, so current() never names one already destroyed.
  World* older_ = nullptr;
  World* newer_ = nullptr;
};

}  // namespace engine
