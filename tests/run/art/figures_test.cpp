// The run's figures as data: one rig shape for the crowd and the runner, a clip for every clip
// their animation players play, a triangle budget that keeps crowds cheap, and poses that keep
// the feet on the ground and lay fallen figures on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/figure.h"
#include "run/art/figure_clips.h"
#include "run/art/figures.h"
#include "run/crowd/reset_enemy.h"

namespace {

using engine::FigureRig;
using engine::vec3;

struct RigCase {
  const char* what;
  std::shared_ptr<const FigureRig> rig;
  const std::vector<engine::AnimationClip>* clips;
  float size;    // of a full-size figure
  float ground;  // the ground's height in the rig's space
};

std::vector<RigCase> rigs() {
  const float dancerGround = -ResetEnemy::kDancerHeight;
  return {{"dancer 0", scenes::dancerRig(0), &scenes::dancerClips(), 1.0f, dancerGround},
          {"dancer 1", scenes::dancerRig(1), &scenes::dancerClips(), 1.0f, dancerGround},
          {"dancer 2", scenes::dancerRig(2), &scenes::dancerClips(), 1.0f, dancerGround},
          {"runner", scenes::runnerRig(), &scenes::runnerClips(), 1.0f / 49.0f, 0.0f}};
}

// The lowest and highest points of the figure posed by `pose`, in full-size metres above its
// ground.
std::pair<float, float> heightSpan(const RigCase& c, const engine::FigurePose& pose) {
  float low = std::numeric_limits<float>::max(), high = -low;
  for (std::size_t p = 0; p < c.rig->parts.size(); ++p)
    for (vec3 v : c.rig->parts[p].mesh->positions) {
      float y = (vec3(pose.parts[p] * glm::vec4(v, 1.0f)).y - c.ground) / c.size;
      low = std::min(low, y);
      high = std::max(high, y);
    }
  return {low, high};
}

TEST(Figures, EveryFigureHasTheSameJointedBodyOfRoundedParts) {
  const char* body[] = {"pelvis",       "spine",         "head",          "upperArmLeft",
                        "lowerArmLeft", "upperArmRight", "lowerArmRight", "upperLegLeft",
                        "lowerLegLeft", "upperLegRight", "lowerLegRight"};
  for (const RigCase& c : rigs()) {
    SCOPED_TRACE(c.what);
    ASSERT_GE(c.rig->parts.size(), 11u);
    std::size_t triangles = 0;
    for (std::size_t p = 0; p < c.rig->parts.size(); ++p) {
      const engine::FigurePart& part = c.rig->parts[p];
      if (p < 11) {
        EXPECT_EQ(part.name, body[p]);
      }
      EXPECT_LT(part.parent, static_cast<int>(p)) << part.name << " hangs from a later part";
      ASSERT_TRUE(part.mesh) << part.name;
      EXPECT_TRUE(part.mesh->valid()) << part.name;
      EXPECT_EQ(part.mesh->normals.size(), part.mesh->positions.size()) << part.name;
      triangles += part.mesh->triangleCount();
    }
    EXPECT_GE(triangles, 300u);
    EXPECT_LE(triangles, 720u);
    // The shirt dresses the torso and the sleeves.
    EXPECT_EQ(c.rig->parts[scenes::kSpine].dress, engine::FigureDress::Material);
    EXPECT_EQ(c.rig->parts[scenes::kUpperArmLeft].dress, engine::FigureDress::Material);
  }
}

TEST(Figures, TheRunnerStandsAsTallAsTheCrowdOnceScaledAndWearsItsOwnColour) {
  for (const RigCase& c : rigs()) {
    SCOPED_TRACE(c.what);
    auto [low, high] = heightSpan(c, engine::samplePose(*c.rig, nullptr, 0, 0, false));
    EXPECT_NEAR(low, 0.0f, 0.02f) << "feet on the ground";
    EXPECT_NEAR(high, 1.6f, 0.08f);
  }
  const FigureRig& runner = *scenes::runnerRig();
  for (int look = 0; look < scenes::kDancerLooks; ++look) {
    const FigureRig& dancer = *scenes::dancerRig(look);
    EXPECT_NE(runner.accent, dancer.accent);
    EXPECT_NE(runner.trousers, dancer.trousers);
  }
  EXPECT_GT(runner.parts.size(), scenes::dancerRig(0)->parts.size()) << "a scarf of its own";
}

TEST(Figures, EveryClipTheAnimationPlayersPlayIsKeyedWithinItsLength) {
  for (const RigCase& c : rigs()) {
    SCOPED_TRACE(c.what);
    for (const engine::AnimationClip& played : *c.clips) {
      const engine::FigureClip* clip = c.rig->clip(played.name);
      ASSERT_NE(clip, nullptr) << played.name << " has no keys";
      ASSERT_GE(clip->keys.size(), 2u) << played.name;
      EXPECT_EQ(clip->keys.front().time, 0.0f) << played.name;
      for (std::size_t k = 0; k < clip->keys.size(); ++k) {
        EXPECT_LE(clip->keys[k].time, played.length + 1e-4f) << played.name;
        if (k > 0) {
          EXPECT_GT(clip->keys[k].time, clip->keys[k - 1].time) << played.name;
        }
      }
    }
  }
}

// Sampled through each clip: standing clips keep the feet out of the ground and the body off
// it; the falls end lying on the ground.
TEST(Figures, PosesKeepTheFeetOnTheGroundAndFallsEndLyingOnIt) {
  for (const RigCase& c : rigs()) {
    for (const engine::AnimationClip& played : *c.clips) {
      SCOPED_TRACE(std::string(c.what) + " " + played.name);
      const engine::FigureClip* clip = c.rig->clip(played.name);
      ASSERT_NE(clip, nullptr);
      float lowest = std::numeric_limits<float>::max();
      for (int i = 0; i <= 24; ++i) {
        float t = played.length * static_cast<float>(i) / 24.0f;
        auto [low, high] =
            heightSpan(c, engine::samplePose(*c.rig, clip, t, played.length, played.loop));
        lowest = std::min(lowest, low);
        EXPECT_GT(high, 0.3f) << "at " << t;
      }
      EXPECT_GT(lowest, -0.07f) << "sinks into the ground";
      if (played.name == "Fall" || played.name == "Fall2") {
        auto [low, high] = heightSpan(
            c, engine::samplePose(*c.rig, clip, played.length, played.length, played.loop));
        EXPECT_LT(low, 0.08f) << "floats above the ground";
        EXPECT_LT(high, 0.75f) << "still standing";
      } else {
        EXPECT_LT(lowest, 0.12f) << "never touches the ground";
      }
    }
  }
}

// Steering plays "Roll_right" and "Roll_left" (clips 7 and 10) and takes the run back 0.1 s
// before they end: all through, the runner stands leaning into the move with its feet over its
// ground ring (never lying flat or drifting off the ring), and where the run takes over it is
// already in the run's first pose.
TEST(Figures, TheSteeringClipsSideStepUprightOverTheRingAndHandBackToTheRun) {
  const RigCase runner = rigs().back();
  const FigureRig& rig = *runner.rig;
  const auto& clips = scenes::runnerClips();
  const engine::AnimationClip& run = clips[1];
  ASSERT_EQ(run.name, "MainRun");
  const engine::FigurePose runStart =
      engine::samplePose(rig, rig.clip("MainRun"), 0.0f, run.length, true);
  auto at = [&](const engine::FigurePose& pose, int part, vec3 where = vec3(0.0f)) {
    return vec3(pose.parts[static_cast<std::size_t>(part)] * glm::vec4(where, 1.0f)) / runner.size;
  };
  struct Steer {
    int number;
    const char* name;
    float toward;  // +1 the figure's right (+x), -1 its left
  };
  for (const Steer& steer : {Steer{7, "Roll_right", 1.0f}, Steer{10, "Roll_left", -1.0f}}) {
    SCOPED_TRACE(steer.name);
    const engine::AnimationClip& played = clips[static_cast<std::size_t>(steer.number)];
    ASSERT_EQ(played.name, steer.name);
    const engine::FigureClip* clip = rig.clip(played.name);
    ASSERT_NE(clip, nullptr);
    float mostLean = 0.0f;
    for (int i = 0; i <= 24; ++i) {
      const float t = played.length * static_cast<float>(i) / 24.0f;
      SCOPED_TRACE("at " + std::to_string(t));
      const engine::FigurePose pose = engine::samplePose(rig, clip, t, played.length, false);
      const vec3 hips = at(pose, scenes::kPelvis), head = at(pose, scenes::kHead);
      const vec3 up = glm::normalize(head - hips);
      EXPECT_GT(up.y, std::cos(glm::radians(30.0f))) << "lies over";
      EXPECT_LT(glm::length(glm::vec2(hips.x, hips.z)), 0.25f) << "off its ring";
      for (int foot : {scenes::kFootLeft, scenes::kFootRight})
        EXPECT_LT(glm::length(glm::vec2(at(pose, foot).x, at(pose, foot).z)), 0.5f)
            << "a foot off its ring";
      auto [low, high] = heightSpan(runner, pose);
      EXPECT_LT(low, 0.2f) << "floats";
      EXPECT_GT(high, 1.35f) << "not standing tall";
      mostLean = std::max(mostLean, steer.toward * (head.x - hips.x));
    }
    EXPECT_GT(mostLean, 0.1f) << "never leans into the move";

    const engine::FigurePose handover =
        engine::samplePose(rig, clip, played.length - 0.1f, played.length, false);
    for (std::size_t p = 0; p < rig.parts.size(); ++p)
      EXPECT_LT(glm::distance(at(handover, static_cast<int>(p)), at(runStart, static_cast<int>(p))),
                0.02f)
          << rig.parts[p].name << " jumps where the run takes over";
  }
}

TEST(Figures, RigsAreBuiltOnceAndSharedAndAnyLookNumberFindsOne) {
  EXPECT_EQ(scenes::dancerRig(1), scenes::dancerRig(1));
  EXPECT_EQ(scenes::runnerRig(), scenes::runnerRig());
  EXPECT_EQ(scenes::dancerRig(scenes::kDancerLooks), scenes::dancerRig(0));
  EXPECT_EQ(scenes::dancerRig(-1), scenes::dancerRig(scenes::kDancerLooks - 1));
  // The rest mesh a renderer without rigs shows is the whole figure.
  auto body = scenes::restMesh(*scenes::dancerRig(0));
  std::size_t triangles = 0;
  for (const auto& part : scenes::dancerRig(0)->parts) triangles += part.mesh->triangleCount();
  EXPECT_EQ(body->triangleCount(), triangles);
  EXPECT_TRUE(body->valid());
}

}  // namespace
