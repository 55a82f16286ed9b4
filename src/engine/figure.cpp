#include "engine/figure.h"

#include <algorithm>
#include <cmath>

#include "engine/animation_player.h"

namespace engine {

const FigureClip* FigureRig::clip(const std::string& name) const {
  for (const FigureClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

namespace {

// A pose before it is put together: each part's turn and the root's offset.
struct JointPose {
  std::vector<quat> rotations;
  vec3 rootOffset{0.0f};
};

JointPose restJoints(const FigureRig& rig) {
  return {std::vector<quat>(rig.parts.size(), identityRotation()), vec3(0.0f)};
}

// A key as seen from one segment of the curve: its values and its time, which for a looping
// clip may lie whole lengths (`wraps`) before or after the key's own.
struct Knot {
  const FigureKey* key;
  float time;
  float wraps = 0.0f;
};

vec3 rotationOf(const FigureKey& key, std::size_t part) {
  return part < key.rotations.size() ? key.rotations[part] : vec3(0.0f);
}

// Cubic Hermite between b and c, with Catmull-Rom tangents from the neighbours a and d measured
// in seconds, so that unevenly spaced keys keep a smooth speed through every key.
vec3 catmullRom(vec3 a, vec3 b, vec3 c, vec3 d, float ta, float tb, float tc, float td, float u) {
  const float span = tc - tb;
  const vec3 m1 = ta < tc ? (c - a) * (span / (tc - ta)) : vec3(0.0f);
  const vec3 m2 = tb < td ? (d - b) * (span / (td - tb)) : vec3(0.0f);
  const float u2 = u * u, u3 = u2 * u;
  return (2.0f * u3 - 3.0f * u2 + 1.0f) * b + (u3 - 2.0f * u2 + u) * m1 +
         (-2.0f * u3 + 3.0f * u2) * c + (u3 - u2) * m2;
}

// The keys a looping clip cycles through: those before its length (a closing key at the length
// would repeat the first).
std::size_t loopedKeyCount(const FigureClip& clip, float length) {
  std::size_t n = 0;
  while (n < clip.keys.size() && clip.keys[n].time < length) ++n;
  return n;
}

JointPose sampleJoints(const FigureRig& rig, const FigureClip* clip, float seconds, float length,
                       bool loop) {
  JointPose pose = restJoints(rig);
  if (!clip || clip->keys.empty()) return pose;
  const std::vector<FigureKey>& keys = clip->keys;

  const bool cycles = loop && length > 0.0f && loopedKeyCount(*clip, length) > 0;
  const std::size_t n = cycles ? loopedKeyCount(*clip, length) : keys.size();
  float t = seconds;
  if (cycles) {
    t = std::fmod(t, length);
    if (t < 0.0f) t += length;
  } else {
    t = std::clamp(t, 0.0f, length > 0.0f ? length : keys.back().time);
  }

  // The segment b..c holding t, and its neighbours a and d.
  long i = 0;
  while (static_cast<std::size_t>(i + 1) < n && keys[static_cast<std::size_t>(i + 1)].time <= t)
    ++i;
  // A loop whose first key comes after its start begins between its last key and its first.
  if (cycles && t < keys[0].time) i = -1;
  auto knot = [&](long k) -> Knot {
    const long count = static_cast<long>(n);
    if (!cycles) {
      const std::size_t at = static_cast<std::size_t>(std::clamp(k, 0L, count - 1));
      return {&keys[at], keys[at].time};
    }
    const long wraps = k < 0 ? (k - count + 1) / count : k / count;
    const std::size_t at = static_cast<std::size_t>(k - wraps * count);
    const auto laps = static_cast<float>(wraps);
    return {&keys[at], keys[at].time + laps * length, laps};
  };
  Knot a = knot(i - 1), b = knot(i), c = knot(i + 1), d = knot(i + 2);
  if (!cycles && (static_cast<std::size_t>(i + 1) >= n || t <= b.time)) {
    // Before the first key or after the last one: hold it.
    c = b;
  }
  const float span = c.time - b.time;
  const float u = span > 0.0f ? std::clamp((t - b.time) / span, 0.0f, 1.0f) : 0.0f;

  // A key at the loop's length closes it: each lap goes on from where the last one ended, so a
  // loop can keep turning (0 to 360 degrees) instead of winding back.
  const FigureKey* closing =
      cycles && n < keys.size() && keys[n].time <= length + 1e-4f ? &keys[n] : nullptr;
  auto lapped = [&](const Knot& k, vec3 value, vec3 first, vec3 last) {
    return closing ? value + (last - first) * k.wraps : value;
  };
  for (std::size_t p = 0; p < rig.parts.size(); ++p) {
    const vec3 first = rotationOf(keys[0], p), last = closing ? rotationOf(*closing, p) : first;
    auto at = [&](const Knot& k) { return lapped(k, rotationOf(*k.key, p), first, last); };
    vec3 degrees = catmullRom(at(a), at(b), at(c), at(d), a.time, b.time, c.time, d.time, u);
    pose.rotations[p] = eulerRotation(degrees);
  }
  const vec3 firstOffset = keys[0].rootOffset;
  const vec3 lastOffset = closing ? closing->rootOffset : firstOffset;
  auto offset = [&](const Knot& k) {
    return lapped(k, k.key->rootOffset, firstOffset, lastOffset);
  };
  pose.rootOffset =
      catmullRom(offset(a), offset(b), offset(c), offset(d), a.time, b.time, c.time, d.time, u);
  return pose;
}

FigurePose assemble(const FigureRig& rig, const JointPose& joints) {
  FigurePose pose;
  pose.parts.reserve(rig.parts.size());
  for (std::size_t p = 0; p < rig.parts.size(); ++p) {
    const FigurePart& part = rig.parts[p];
    // A parent that is not an earlier part cannot be placed yet: the part hangs from the root.
    const bool hangs = part.parent >= 0 && static_cast<std::size_t>(part.parent) < p;
    const vec3 at = hangs ? part.joint : part.joint + joints.rootOffset;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(joints.rotations[p]);
    pose.parts.push_back(hangs ? pose.parts[static_cast<std::size_t>(part.parent)] * local : local);
  }
  return pose;
}

const AnimationClip* playerClip(const AnimationPlayer& player, const std::string& name) {
  for (const AnimationClip& c : player.clips())
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

FigurePose samplePose(const FigureRig& rig, const FigureClip* clip, float seconds, float length,
                      bool loop) {
  return assemble(rig, sampleJoints(rig, clip, seconds, length, loop));
}

FigurePose poseFor(const FigureRig& rig, const AnimationPlayer& player) {
  const std::string& name = player.currentClipName();
  const AnimationClip* playing = playerClip(player, name);
  JointPose now = sampleJoints(rig, rig.clip(name), player.clipTime(), player.currentClipLength(),
                               playing ? playing->loop : true);
  const std::string& fromName = player.fadingFromClip();
  const float weight = player.fadeWeight();
  if (fromName.empty() || weight >= 1.0f) return assemble(rig, now);

  const AnimationClip* from = playerClip(player, fromName);
  JointPose before = sampleJoints(rig, rig.clip(fromName), player.fadingFromTime(),
                                  from ? from->length : 0.0f, from ? from->loop : true);
  for (std::size_t p = 0; p < now.rotations.size(); ++p)
    now.rotations[p] = glm::slerp(before.rotations[p], now.rotations[p], weight);
  now.rootOffset = glm::mix(before.rootOffset, now.rootOffset, weight);
  return assemble(rig, now);
}

}  // namespace engine
