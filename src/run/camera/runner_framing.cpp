#include "run/camera/runner_framing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/camera.h"
#include "engine/scene_object.h"

RunnerFraming::Framing RunnerFraming::framingFor(const engine::CameraState& placed) const {
  Framing framing;
  framing.leeway = std::numeric_limits<float>::infinity();
  const auto* lens = object().getComponent<engine::Camera>();
  if (!character || !lens || lens->orthographic) return framing;

  // The view's half width per unit of depth, and the nearest depth of the character (its top is
  // nearer than its feet to a camera looking down).
  const float widthPerDepth = std::tan(glm::radians(lens->fieldOfView) * 0.5f) * lens->aspect();
  const engine::vec3 forward = placed.rawOrientation * engine::vec3(0.0f, 0.0f, 1.0f);
  const float scale = std::fabs(character->lossyScale().x);
  const engine::vec3 feet = character->position();
  const engine::vec3 top = feet + engine::kUp * (height * scale);
  const float depth = std::min(glm::dot(feet - placed.rawPosition, forward),
                               glm::dot(top - placed.rawPosition, forward));
  if (depth <= 0.0f || widthPerDepth <= 0.0f) return framing;

  const float side = halfWidth * scale + room;
  const float usable = depth * widthPerDepth - side;
  if (reach > 0.0f && usable < reach)
    framing.share = std::clamp(1.0f - usable / reach, 0.0f, std::max(largestShare, 0.0f));
  // What is left of the reach once the camera follows its share must fit the view.
  const float needed = (1.0f - framing.share) * reach;
  if (usable < needed) framing.pullBack = (needed + side) / widthPerDepth - depth;
  framing.leeway = (depth + framing.pullBack) * widthPerDepth - side;
  return framing;
}

void RunnerFraming::afterStage(engine::FollowCamera& camera, engine::CameraStage stage,
                               engine::CameraState& state, float deltaTime) {
  if (stage != engine::CameraStage::Body) return;
  // Only while the camera follows the run: before it (the intro flight) the camera is tweened.
  if (!character || camera.follow() == engine::kNoObject) {
    following_ = false;
    return;
  }
  const Framing framing = framingFor(state);
  const engine::vec3 forward = state.rawOrientation * engine::vec3(0.0f, 0.0f, 1.0f);
  state.rawPosition -= forward * framing.pullBack;

  const float centre = character->parent() ? character->parent()->position().x : 0.0f;
  const float at = character->position().x;
  const float wanted = centre + framing.share * (at - centre);
  sideways_ = following_
                  ? sideways_ + (wanted - sideways_) * engine::catchUpShare(damping, deltaTime)
                  : wanted;
  sideways_ = std::clamp(sideways_, at - framing.leeway, at + framing.leeway);
  following_ = true;
  state.rawPosition.x = sideways_ - forward.x * framing.pullBack;
}
