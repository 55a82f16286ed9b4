/*
 * Runs timed changes of transforms, colours, fill amounts and plain values. Each factory method
 * fills a Tween and hands it to add(); the returned handle sets options through live(), which
 * finds the tween by id. update() advances the live tweens: once the delay has passed, begin()
 * captures the start and works out the end, then applyAt() writes the eased value in between.
 * Killing or finishing only sets dead, and sweep() later removes the tween from byId_ and frees
 * it. tweens_ must not grow while update() walks it, so tweens made meanwhile wait in incoming_.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene_object.h"
#include "engine/ui_image.h"
#include "engine/world.h"

namespace engine {

namespace {

enum class Kind {
  Position,       // world position
  LocalPosition,  // position in the parent's space
  Axis,           // one world or local axis of the position
  Path,           // world-space waypoints
  RotateTo,       // to a quaternion, shortest way
  RotateEuler,    // to (or by) Euler angles
  Scale,
  Colour,
  Fill,
  Value,
};

// A finished tween may be late by a rounding error of the summed frame times; this much early
// still counts as the end, so a 1.5 s tween stepped at 1/60 s ends on frame 90, not 91.
constexpr double kEndTolerance = 1e-5;

}  // namespace

// One tween of any kind; `kind` decides which fields count. The single numbers of Axis, Fill and
// Value are spread over all four components of given, from and to, and read back from x.
struct TweenManager::Tween {
  std::uint64_t id = 0;
  Kind kind = Kind::Position;
  // Held as an id and looked up on each update, so a destroyed target ends the tween instead of
  // leaving a stale pointer.
  ObjectId target = kNoObject;
  Colored* colored = nullptr;
  Image* image = nullptr;
  bool local = false;
  int axis = 0;
  bool alphaOnly = false;
  RotateMode rotateMode = RotateMode::Shortest;
  PathShape pathShape = PathShape::CatmullRom;
  vec4 given{0.0f};
  quat givenRotation = identityRotation();
  std::vector<vec3> waypoints;
  std::function<void(float)> apply;

  // Options.
  float duration = 0.0f;
  float delay = 0.0f;
  Ease ease = kDefaultEase;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  std::function<void()> onComplete;

  // Progress.
  bool started = false;
  bool dead = false;
  double delayed = 0.0;  // delay time served so far
  double elapsed = 0.0;  // running time since the start, over all loops
  vec4 from{0.0f};
  vec4 to{0.0f};
  quat rotationFrom = identityRotation();
  quat rotationTo = identityRotation();
  std::vector<vec3> path;           // start point, then the waypoints
  std::vector<float> pathDistance;  // distance along the path at each point
};

namespace {

using Tween = TweenManager::Tween;

vec3 xyz(vec4 v) {
  return {v.x, v.y, v.z};
}

vec3 positionOf(const Tween& t, const SceneObject& obj) {
  return t.local ? obj.localPosition() : obj.position();
}

void setPositionOf(const Tween& t, SceneObject& obj, vec3 p) {
  if (t.local)
    obj.setLocalPosition(p);
  else
    obj.setPosition(p);
}

quat rotationOf(const Tween& t, const SceneObject& obj) {
  return t.local ? obj.localRotation() : obj.rotation();
}

void setRotationOf(const Tween& t, SceneObject& obj, quat r) {
  if (t.local)
    obj.setLocalRotation(r);
  else
    obj.setRotation(r);
}

// Picks the segment by distance, not by waypoint number, so longer segments take a larger share of
// the progress. Distances 0, 1, 4 at progress 0.5 give at = 2, the second segment and u = 1/3.
vec3 pointOnPath(const Tween& t, float progress) {
  const auto& p = t.path;
  const auto& d = t.pathDistance;
  // No waypoints, or all points in one place: there is no length to divide by.
  if (p.size() == 1 || d.back() <= 0.0f) return p.back();
  float at = progress * d.back();
  std::size_t seg = 1;
  while (seg + 1 < p.size() && d[seg] < at) ++seg;
  float span = d[seg] - d[seg - 1];
  float u = span > 0.0f ? (at - d[seg - 1]) / span : 1.0f;
  if (t.pathShape == PathShape::Linear) return glm::mix(p[seg - 1], p[seg], u);
  // Catmull-Rom through the points, with the end points doubled so the curve ends on them.
  const vec3& p0 = p[seg >= 2 ? seg - 2 : 0];
  const vec3& p3 = p[std::min(seg + 1, p.size() - 1)];
  const vec3& p1 = p[seg - 1];
  const vec3& p2 = p[seg];
  float u2 = u * u;
  float u3 = u2 * u;
  // u follows the straight-line distances between points, so the speed along the curve is only
  // roughly even.
  return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

// Reads the start value and works out the end value.
void begin(Tween& t, SceneObject& obj) {
  // begin() runs when the delay has passed, so the start is the value the target has then, not at
  // creation. Relative adds for Scale too, rather than multiplying: start 2 with given 0.5 ends at
  // 2.5.
  auto endFrom = [&](vec4 start) { return t.relative ? start + t.given : t.given; };
  switch (t.kind) {
    case Kind::Position:
    case Kind::LocalPosition:
    case Kind::Scale: {
      vec3 start = t.kind == Kind::Scale ? obj.localScale() : positionOf(t, obj);
      t.from = vec4(start, 0.0f);
      t.to = endFrom(t.from);
      break;
    }
    case Kind::Axis:
      t.from = vec4(positionOf(t, obj)[t.axis]);
      t.to = endFrom(t.from);
      break;
    case Kind::Path: {
      vec3 start = obj.position();
      t.path.clear();
      t.path.push_back(start);
      // Relative waypoints are offsets from the start point, not from one another: 1 then 3 on an
      // axis means start + 1, then start + 3.
      for (vec3 w : t.waypoints) t.path.push_back(t.relative ? start + w : w);
      t.pathDistance.assign(1, 0.0f);
      for (std::size_t i = 1; i < t.path.size(); ++i)
        t.pathDistance.push_back(t.pathDistance.back() + glm::distance(t.path[i - 1], t.path[i]));
      break;
    }
    case Kind::RotateTo:
      t.rotationFrom = rotationOf(t, obj);
      // The given turn is multiplied on the right, so it is about the target's own axes as they
      // are at the start.
      t.rotationTo = t.relative ? t.rotationFrom * t.givenRotation : t.givenRotation;
      break;
    case Kind::RotateEuler:
      t.rotationFrom = rotationOf(t, obj);
      // eulerAngles() gives angles in [0, 360), so a target turned -10 degrees about y starts from
      // 350, and FullTurn counts from there.
      t.from = vec4(eulerAngles(t.rotationFrom), 0.0f);
      t.to = endFrom(t.from);
      t.rotationTo = eulerRotation(xyz(t.to));
      break;
    case Kind::Colour:
      t.from = t.colored->color().toVec4();
      t.to = endFrom(t.from);
      // Replaces the end worked out above so that red, green and blue stay at their start values
      // and only alpha changes.
      if (t.alphaOnly) t.to = vec4(xyz(t.from), t.relative ? t.from.w + t.given.w : t.given.w);
      break;
    case Kind::Fill:
      t.from = vec4(t.image->fillAmount());
      t.to = endFrom(t.from);
      break;
    case Kind::Value:
      // `from` was set by value(), since there is nothing on the target to read.
      t.to = endFrom(t.from);
      break;
  }
}

// Sets the target to the value at eased progress `e`.
void applyAt(Tween& t, SceneObject& obj, float e) {
  vec4 v = glm::mix(t.from, t.to, e);
  switch (t.kind) {
    case Kind::Position:
    case Kind::LocalPosition:
      setPositionOf(t, obj, xyz(v));
      break;
    case Kind::Scale:
      obj.setLocalScale(xyz(v));
      break;
    case Kind::Axis: {
      // Read again on each step so the other two axes keep whatever else has set them; this lets
      // moveX() and moveY() run on one target at once.
      vec3 p = positionOf(t, obj);
      p[t.axis] = v.x;
      setPositionOf(t, obj, p);
      break;
    }
    case Kind::Path:
      obj.setPosition(pointOnPath(t, e));
      break;
    case Kind::RotateTo:
      setRotationOf(t, obj, glm::slerp(t.rotationFrom, t.rotationTo, e));
      break;
    case Kind::RotateEuler:
      // FullTurn mixes the angles themselves: from 0 to 360 is a whole turn, where slerp would see
      // two equal rotations and not move.
      if (t.rotateMode == RotateMode::FullTurn)
        setRotationOf(t, obj, eulerRotation(xyz(v)));
      else
        setRotationOf(t, obj, glm::slerp(t.rotationFrom, t.rotationTo, e));
      break;
    case Kind::Colour:
      t.colored->setColor(Color::fromVec4(v));
      break;
    case Kind::Fill:
      t.image->setFillAmount(v.x);
      break;
    case Kind::Value:
      t.apply(v.x);
      break;
  }
}

// Linear progress of loop number `loop` at `p` in 0..1, turned for yoyo loops.
float loopProgress(const Tween& t, long long loop, float p) {
  // With Yoyo the odd loops run backwards: loop 1 at p = 0.25 gives 0.75.
  if (t.loopType == LoopType::Yoyo && loop % 2 == 1) return 1.0f - p;
  return p;
}

}  // namespace

// --- TweenHandle ---

TweenHandle& TweenHandle::ease(Ease ease) {
  // A handle without a manager, or whose tween has finished or been killed, changes nothing. The
  // other options check the same way, so a chain of calls works on such a handle too.
  if (auto* t = manager_ ? manager_->live(id_) : nullptr) t->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::delay(float seconds) {
  if (auto* t = manager_ ? manager_->live(id_) : nullptr) t->delay = std::max(0.0f, seconds);
  return *this;
}

TweenHandle& TweenHandle::loops(int count, LoopType type) {
  if (auto* t = manager_ ? manager_->live(id_) : nullptr) {
    // A negative count means endless, and 0 becomes one loop.
    t->loops = count < 0 ? -1 : std::max(1, count);
    t->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::relative(bool relative) {
  // Read only by begin(), so it has no effect once the tween has started.
  if (auto* t = manager_ ? manager_->live(id_) : nullptr) t->relative = relative;
  return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
  if (auto* t = manager_ ? manager_->live(id_) : nullptr) t->onComplete = std::move(callback);
  return *this;
}

void TweenHandle::kill() {
  // The target keeps the value it has and onComplete isn't called; the tween is freed by the next
  // sweep().
  if (auto* t = manager_ ? manager_->live(id_) : nullptr) t->dead = true;
}

bool TweenHandle::isActive() const {
  return manager_ && manager_->live(id_) != nullptr;
}

// --- TweenManager ---

TweenManager::TweenManager(World& world) : world_(world) {}
TweenManager::~TweenManager() = default;

TweenManager::Tween* TweenManager::live(std::uint64_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() || it->second->dead ? nullptr : it->second;
}

TweenHandle TweenManager::add(std::unique_ptr<Tween> tween) {
  tween->id = nextId_++;
  tween->duration = std::max(0.0f, tween->duration);
  Tween* raw = tween.get();
  // The Tween keeps its heap address while its unique_ptr moves between the vectors, so this raw
  // pointer holds until sweep() drops the entry.
  byId_[raw->id] = raw;
  (updating_ ? incoming_ : tweens_).push_back(std::move(tween));
  return TweenHandle(this, raw->id);
}

namespace {
std::unique_ptr<Tween> make(Kind kind, const SceneObject& target, float duration) {
  auto t = std::make_unique<Tween>();
  t->kind = kind;
  t->target = target.id();
  t->duration = duration;
  return t;
}
}  // namespace

TweenHandle TweenManager::move(SceneObject& target, vec3 worldPosition, float duration) {
  auto t = make(Kind::Position, target, duration);
  t->given = vec4(worldPosition, 0.0f);
  return add(std::move(t));
}

TweenHandle TweenManager::moveLocal(SceneObject& target, vec3 localPosition, float duration) {
  auto t = make(Kind::LocalPosition, target, duration);
  t->local = true;
  t->given = vec4(localPosition, 0.0f);
  return add(std::move(t));
}

namespace {
std::unique_ptr<Tween> axisTween(const SceneObject& target, int axis, bool local, float value,
                                 float duration) {
  auto t = make(Kind::Axis, target, duration);
  t->axis = axis;
  t->local = local;
  t->given = vec4(value);
  return t;
}
}  // namespace

TweenHandle TweenManager::moveX(SceneObject& target, float x, float duration) {
  return add(axisTween(target, 0, false, x, duration));
}
TweenHandle TweenManager::moveY(SceneObject& target, float y, float duration) {
  return add(axisTween(target, 1, false, y, duration));
}
TweenHandle TweenManager::moveZ(SceneObject& target, float z, float duration) {
  return add(axisTween(target, 2, false, z, duration));
}
TweenHandle TweenManager::moveLocalX(SceneObject& target, float x, float duration) {
  return add(axisTween(target, 0, true, x, duration));
}
TweenHandle TweenManager::moveLocalY(SceneObject& target, float y, float duration) {
  return add(axisTween(target, 1, true, y, duration));
}
TweenHandle TweenManager::moveLocalZ(SceneObject& target, float z, float duration) {
  return add(axisTween(target, 2, true, z, duration));
}

TweenHandle TweenManager::movePath(SceneObject& target, std::vector<vec3> waypoints, float duration,
                                   PathShape shape) {
  auto t = make(Kind::Path, target, duration);
  t->waypoints = std::move(waypoints);
  t->pathShape = shape;
  return add(std::move(t));
}

TweenHandle TweenManager::rotate(SceneObject& target, quat rotation, float duration) {
  auto t = make(Kind::RotateTo, target, duration);
  // Normalised because slerp() in applyAt() works on unit quaternions.
  t->givenRotation = glm::normalize(rotation);
  return add(std::move(t));
}

TweenHandle TweenManager::rotate(SceneObject& target, vec3 eulerDegrees, float duration,
                                 RotateMode mode) {
  auto t = make(Kind::RotateEuler, target, duration);
  t->given = vec4(eulerDegrees, 0.0f);
  t->rotateMode = mode;
  return add(std::move(t));
}

TweenHandle TweenManager::rotateLocal(SceneObject& target, vec3 eulerDegrees, float duration,
                                      RotateMode mode) {
  auto t = make(Kind::RotateEuler, target, duration);
  t->local = true;
  t->given = vec4(eulerDegrees, 0.0f);
  t->rotateMode = mode;
  return add(std::move(t));
}

TweenHandle TweenManager::scale(SceneObject& target, vec3 localScale, float duration) {
  auto t = make(Kind::Scale, target, duration);
  t->given = vec4(localScale, 0.0f);
  return add(std::move(t));
}

TweenHandle TweenManager::colorOf(Component& component, Colored& colored, Color to, float duration,
                                  bool alphaOnly) {
  auto t = make(Kind::Colour, component.object(), duration);
  t->colored = &colored;
  t->alphaOnly = alphaOnly;
  t->given = to.toVec4();
  return add(std::move(t));
}

TweenHandle TweenManager::fillAmount(Image& image, float to, float duration) {
  auto t = make(Kind::Fill, image.object(), duration);
  t->image = &image;
  t->given = vec4(to);
  return add(std::move(t));
}

TweenHandle TweenManager::value(SceneObject& owner, float from, float to, float duration,
                                std::function<void(float)> apply) {
  auto t = make(Kind::Value, owner, duration);
  t->from = vec4(from);
  t->given = vec4(to);
  t->apply = std::move(apply);
  return add(std::move(t));
}

void TweenManager::killAll(ObjectId target) {
  for (auto& [id, t] : byId_)
    if (t->target == target) t->dead = true;
  // While update() is running, its loop still refers to elements of tweens_, so removal is left to
  // the sweep at its end.
  if (!updating_) sweep();
}

void TweenManager::killAll(const SceneObject& target) {
  killAll(target.id());
}

std::size_t TweenManager::count() const {
  return static_cast<std::size_t>(
      std::count_if(byId_.begin(), byId_.end(), [](const auto& e) { return !e.second->dead; }));
}

std::size_t TweenManager::countOf(ObjectId target) const {
  return static_cast<std::size_t>(std::count_if(byId_.begin(), byId_.end(), [&](const auto& e) {
    return !e.second->dead && e.second->target == target;
  }));
}

void TweenManager::update(float scaledSeconds) {
  updating_ = true;
  const double dt = std::max(0.0f, scaledSeconds);
  // Index loop: completion callbacks may make tweens, which go to incoming_ meanwhile.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    Tween& t = *tweens_[i];
    if (t.dead) continue;
    // Comes before the zero-time test, so tweens of destroyed targets end even while time stands
    // still.
    SceneObject* obj = world_.find(t.target);
    if (!obj) {
      t.dead = true;  // the target is gone: end quietly
      continue;
    }
    if (dt <= 0.0) continue;  // a time scale of 0 holds everything, delays and starts too

    double run = dt;
    if (!t.started) {
      // Frame time beyond the delay goes into the first step: with 0.1 s left to wait and a 0.25 s
      // frame, the tween runs for 0.15 s. The result is negative when the delay was shortened
      // after part of it had been served.
      double waiting = t.delay - t.delayed;
      if (run < waiting) {
        t.delayed += run;
        continue;
      }
      run -= std::max(0.0, waiting);
      t.delayed = t.delay;
      begin(t, *obj);
      t.started = true;
    }
    t.elapsed += run;

    const bool endless = t.loops < 0;
    const double total =
        endless ? std::numeric_limits<double>::infinity() : double(t.duration) * t.loops;
    if (!endless && t.elapsed >= total - kEndTolerance) {
      // Lands exactly on the end of the last loop, whatever the overshoot. With two Yoyo loops the
      // last is loop 1, so the progress is 0, back at the start.
      applyAt(t, *obj, applyEase(t.ease, loopProgress(t, t.loops - 1, 1.0f)));
      t.dead = true;
      if (t.onComplete) {
        auto callback = std::move(t.onComplete);
        callback();
      }
      continue;
    }
    if (t.duration <= 0.0f) {
      applyAt(t, *obj, applyEase(t.ease, 1.0f));  // an endless zero-length tween sits at its end
      continue;
    }
    // Worked out from the total elapsed time, so the overshoot of one loop carries into the next:
    // duration 2 and elapsed 5 give two loops done and p = 0.5.
    double loopsDone = std::floor(t.elapsed / t.duration);
    float p = static_cast<float>((t.elapsed - loopsDone * t.duration) / t.duration);
    applyAt(t, *obj, applyEase(t.ease, loopProgress(t, static_cast<long long>(loopsDone), p)));
  }
  updating_ = false;
  // Sweeping first also clears incoming_ of tweens killed during this update; the rest then move
  // over and get their first step in the next one.
  sweep();
  for (auto& t : incoming_) tweens_.push_back(std::move(t));
  incoming_.clear();
}

void TweenManager::sweep() {
  auto gone = [&](const std::unique_ptr<Tween>& t) {
    if (!t->dead) return false;
    // The map entry must go while the Tween still exists, since erase_if frees it afterwards.
    byId_.erase(t->id);
    return true;
  };
  std::erase_if(tweens_, gone);
  std::erase_if(incoming_, gone);
}

}  // namespace engine
