#pragma once
// The figures' clips: which clips the crowd's and the runner's animation players know (names,
// lengths, looping, as the game plays them), and the keyframe tables that pose them. The
// tables are written once for a full-size figure in beats of the clip (0 at its start, 1 at its
// end) and laid out for each rig at its own clip lengths and size.

#include <string>
#include <vector>

#include "engine/animation_player.h"
#include "engine/figure.h"

namespace scenes {

// The joints every figure has, in the order of their rig parts; clips turn these.
enum FigureJoint : int {
  kPelvis,
  kSpine,
  kHead,
  kUpperArmLeft,
  kLowerArmLeft,
  kUpperArmRight,
  kLowerArmRight,
  kUpperLegLeft,
  kLowerLegLeft,
  kUpperLegRight,
  kLowerLegRight,
  kFootLeft,
  kFootRight,
  kHeadwear,   // hair, or the runner's cap
  kScarf,      // the runner's scarf round its neck ...
  kScarfTail,  // ... and its tail, which streams behind
  kJointCount
};

// The crowd dancers' clips: by number 0 idle, 1 Dance, 2 MainRun, 3 Fall, 4 Fall2.
const std::vector<engine::AnimationClip>& dancerClips();
// The runner's clips; by number 1 is played when fever ends, 7 and 10 are the rolls that steering
// plays ("Roll_right" and "Roll_left": side-steps to the right and to the left).
const std::vector<engine::AnimationClip>& runnerClips();

// Keyframe tables for `clips`, at their lengths, for a figure `scale` times full size (the
// root's offsets shrink with it). A clip with no table is left out: the figure rests in it.
std::vector<engine::FigureClip> figureClips(const std::vector<engine::AnimationClip>& clips,
                                            float scale);

}  // namespace scenes
