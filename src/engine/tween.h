#pragma once
// Tweens: animated changes of a scene object's position, rotation or scale, of a component's
// colour, of an image's fill amount, or of any float, over a duration in scaled time (a time scale
// of 0 holds every tween). Each tween is made through the World's TweenManager and shaped by the
// handle it returns:
//
//   world.tweens().moveLocalX(carrier, 3.0f, 1.5f).ease(Ease::Linear).onComplete([this] { ... });
//
// Rules the game relies on:
//  - A tween names its target by ObjectId; once the target is destroyed the tween ends quietly
//    (no completion callback).
//  - The start value is read when the tween starts running, after its delay, so a tween queued
//    behind another one starts from wherever the first one left the target.
//  - A relative tween's end value is its start value plus the given amount.
//  - Endless loops (loops(-1)) restart from the start value each loop and never complete.
//  - A finished tween first sets the exact end value, then runs its completion callback once.
//  - killAll(target) stops a target's tweens where they are, without completing them.
// Options are meant to be set right after the tween is made; a start value already read is not
// read again.
//
// When: the World updates tweens once per frame, after routines and delayed calls. A tween made
// before that update advances in it by the frame's scaled time; one made by a completion callback
// during the update first advances in the next frame.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/colored.h"
#include "engine/colour.h"
#include "engine/component.h"
#include "engine/easing.h"
#include "engine/object_id.h"
#include "engine/transform_math.h"

namespace engine {

class World;
class SceneObject;
class Image;
class TweenManager;

enum class LoopType {
  Restart,  // each loop starts again from the start value
  Yoyo,     // every other loop runs backwards
};

enum class RotateMode {
  Shortest,  // the shortest way to the end rotation
  FullTurn,  // through the Euler angles as given, so (0, 0, -360) turns once around
};

enum class PathShape { Linear, CatmullRom };

template <class C>
concept ColoredComponent = std::derived_from<C, Component> && std::derived_from<C, Colored>;

// Refers to one tween; stays valid (and harmless) after the tween is gone. The option setters
// return the handle for chaining.
class TweenHandle {
 public:
  TweenHandle() = default;

  TweenHandle& ease(Ease ease);
  TweenHandle& delay(float seconds);
  // count -1 loops endlessly; a count of n runs the tween n times.
  TweenHandle& loops(int count, LoopType type = LoopType::Restart);
  TweenHandle& relative(bool relative = true);
  // Runs once when a tween that does not loop endlessly reaches its end.
  TweenHandle& onComplete(std::function<void()> callback);

  // Stops the tween where it is, without completing it.
  void kill();
  bool isActive() const;
  std::uint64_t id() const { return id_; }
  explicit operator bool() const { return isActive(); }

 private:
  friend class TweenManager;
  TweenHandle(TweenManager* manager, std::uint64_t id) : manager_(manager), id_(id) {}
  TweenManager* manager_ = nullptr;
  std::uint64_t id_ = 0;
};

class TweenManager {
 public:
  explicit TweenManager(World& world);
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  ~TweenManager();

  // Moves, in world space or in the parent's space (local).
  TweenHandle move(SceneObject& target, vec3 worldPosition, float duration);
  TweenHandle moveX(SceneObject& target, float x, float duration);
  TweenHandle moveY(SceneObject& target, float y, float duration);
  TweenHandle moveZ(SceneObject& target, float z, float duration);
  TweenHandle moveLocal(SceneObject& target, vec3 localPosition, float duration);
  TweenHandle moveLocalX(SceneObject& target, float x, float duration);
  TweenHandle moveLocalY(SceneObject& target, float y, float duration);
  TweenHandle moveLocalZ(SceneObject& target, float z, float duration);
  // Moves along world-space waypoints, starting from where the target is when the tween starts;
  // progress is spread by distance, so the speed along the path is even.
  TweenHandle movePath(SceneObject& target, std::vector<vec3> waypoints, float duration,
                       PathShape shape = PathShape::CatmullRom);

  // Turns the world rotation to `rotation`, the shortest way; relative() turns by it instead.
  TweenHandle rotate(SceneObject& target, quat rotation, float duration);
  // Turns the world (or local) rotation to Euler angles in degrees. With relative() the angles
  // are added to the start angles; RotateMode::FullTurn goes through the angles as given.
  TweenHandle rotate(SceneObject& target, vec3 eulerDegrees, float duration,
                     RotateMode mode = RotateMode::Shortest);
  TweenHandle rotateLocal(SceneObject& target, vec3 eulerDegrees, float duration,
                          RotateMode mode = RotateMode::Shortest);

  TweenHandle scale(SceneObject& target, vec3 localScale, float duration);
  TweenHandle scale(SceneObject& target, float uniformScale, float duration) {
    return scale(target, vec3(uniformScale), duration);
  }

  // Colour of a component with a colour (Image, Text, SpriteRenderer, ...).
  template <ColoredComponent C>
  TweenHandle color(C& target, Color to, float duration) {
    return colorOf(target, target, to, duration, false);
  }
  // Alpha only.
  template <ColoredComponent C>
  TweenHandle fade(C& target, float alpha, float duration) {
    return colorOf(target, target, Color{0.0f, 0.0f, 0.0f, alpha}, duration, true);
  }

  TweenHandle fillAmount(Image& image, float to, float duration);

  // Any float: `apply` receives the value from `from` to `to`. The tween belongs to `owner` (it
  // ends with it and killAll(owner) stops it).
  TweenHandle value(SceneObject& owner, float from, float to, float duration,
                    std::function<void(float)> apply);

  // Stops every tween of `target` where it is, without completing it.
  void killAll(ObjectId target);
  void killAll(const SceneObject& target);
  // Tweens that have not ended, including those still in their delay.
  std::size_t count() const;
  // Tweens of `target` that have not ended.
  std::size_t countOf(ObjectId target) const;

  // Advances every tween by `scaledSeconds`. Tweens made during this call (by completion
  // callbacks) first advance on the next call.
  void update(float scaledSeconds);

  struct Tween;  // the record of one tween; internal

 private:
  friend class TweenHandle;
  TweenHandle add(std::unique_ptr<Tween> tween);
  TweenHandle colorOf(Component& component, Colored& colored, Color to, float duration,
                      bool alphaOnly);
  Tween* live(std::uint64_t id) const;
  void sweep();

  World& world_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  std::vector<std::unique_ptr<Tween>> incoming_;  // made during update()
  std::unordered_map<std::uint64_t, Tween*> byId_;
  std::uint64_t nextId_ = 1;
  bool updating_ = false;
};

}  // namespace engine
