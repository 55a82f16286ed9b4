#include "engine/figure.h"

#include "engine/animation_player.h"

namespace engine {

const FigureClip* FigureRig::clip(const std::string& name) const {
  for (const FigureClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

FigurePose samplePose(const FigureRig& rig, const FigureClip*, float, float, bool) {
  // The rest pose: every part at its joint, unturned.
  FigurePose pose;
  pose.parts.reserve(rig.parts.size());
  for (const FigurePart& part : rig.parts) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), part.joint);
    pose.parts.push_back(
        part.parent >= 0 ? pose.parts[static_cast<std::size_t>(part.parent)] * local : local);
  }
  return pose;
}

FigurePose poseFor(const FigureRig& rig, const AnimationPlayer& player) {
  return samplePose(rig, rig.clip(player.currentClipName()), player.clipTime(),
                    player.currentClipLength(), true);
}

}  // namespace engine
