// Posing a jointed figure: the rest pose, keys hit at their times, smooth and wrapping loops,
// held ends, and the cross-fade an animation player asks for.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation_player.h"
#include "engine/figure.h"
#include "engine/world.h"

using namespace engine;

namespace {

constexpr float kTolerance = 1e-4f;

vec3 placeOf(const glm::mat4& m) {
  return vec3(m[3]);
}

// Where a point fixed in a part lands in the object's space.
vec3 pointOn(const FigurePose& pose, std::size_t part, vec3 local) {
  return vec3(pose.parts[part] * glm::vec4(local, 1.0f));
}

void expectNear(vec3 actual, vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

void expectSamePose(const FigurePose& a, const FigurePose& b, const std::string& what) {
  ASSERT_EQ(a.parts.size(), b.parts.size());
  for (std::size_t p = 0; p < a.parts.size(); ++p)
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r)
        EXPECT_NEAR(a.parts[p][c][r], b.parts[p][c][r], kTolerance) << what << ", part " << p;
}

// A root, a spine on it and an arm on the spine; the clips turn the spine about y and swing
// the arm about x.
FigureRig chainRig() {
  FigureRig rig;
  rig.parts = {{"pelvis", -1, {0.0f, 1.0f, 0.0f}, nullptr, FigureDress::Trousers},
               {"spine", 0, {0.0f, 0.2f, 0.0f}, nullptr, FigureDress::Material},
               {"arm", 1, {0.3f, 0.4f, 0.0f}, nullptr, FigureDress::Skin}};
  auto key = [](float time, float spineY, float armX, vec3 offset = vec3(0.0f)) {
    return FigureKey{time, {vec3(0.0f), {0.0f, spineY, 0.0f}, {armX, 0.0f, 0.0f}}, offset};
  };
  rig.clips = {
      {"swing",
       {key(0.0f, 0.0f, -40.0f), key(0.25f, 30.0f, 20.0f, {0, 0.1f, 0}), key(0.6f, -10.0f, 60.0f)}},
      {"turn", {key(0.0f, 0.0f, 0.0f), key(0.5f, 90.0f, 0.0f)}}};
  return rig;
}

TEST(FigurePose, RestPoseHangsEveryPartAtItsJointFromItsParent) {
  const FigureRig rig = chainRig();
  for (const FigureClip* clip : {static_cast<const FigureClip*>(nullptr), rig.clip("nothing")}) {
    FigurePose pose = samplePose(rig, clip, 0.3f, 1.0f, true);
    ASSERT_EQ(pose.parts.size(), 3u);
    expectNear(placeOf(pose.parts[0]), {0.0f, 1.0f, 0.0f}, "pelvis");
    expectNear(placeOf(pose.parts[1]), {0.0f, 1.2f, 0.0f}, "spine");
    expectNear(placeOf(pose.parts[2]), {0.3f, 1.6f, 0.0f}, "arm");
    expectNear(pointOn(pose, 2, {0.0f, -0.5f, 0.0f}), {0.3f, 1.1f, 0.0f}, "hand, unturned");
  }
}

TEST(FigurePose, EachKeyIsHitExactlyAtItsTimeAndTurnsTheChainBelowIt) {
  const FigureRig rig = chainRig();
  const FigureClip& swing = *rig.clip("swing");
  for (bool loop : {true, false})
    for (const FigureKey& key : swing.keys) {
      FigurePose pose = samplePose(rig, &swing, key.time, 0.9f, loop);
      const std::string what = "key at " + std::to_string(key.time);
      expectNear(placeOf(pose.parts[0]), vec3(0.0f, 1.0f, 0.0f) + key.rootOffset, what);
      // The arm's joint turns with the spine; the hand hangs from the arm's own swing too.
      glm::mat4 spine = glm::translate(glm::mat4(1.0f), vec3(0.0f, 1.2f, 0.0f) + key.rootOffset) *
                        glm::mat4_cast(eulerRotation(key.rotations[1]));
      glm::mat4 arm = spine * glm::translate(glm::mat4(1.0f), vec3(0.3f, 0.4f, 0.0f)) *
                      glm::mat4_cast(eulerRotation(key.rotations[2]));
      expectNear(placeOf(pose.parts[2]), placeOf(arm), what);
      expectNear(pointOn(pose, 2, {0, -0.5f, 0}), vec3(arm * glm::vec4(0, -0.5f, 0, 1)), what);
    }
}

// The spine's turn about y, read back from the pose.
float spineTurn(const FigurePose& pose) {
  vec3 side = vec3(pose.parts[1] * glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
  return glm::degrees(std::atan2(-side.z, side.x));
}

TEST(FigurePose, InBetweenKeysTheTurnMovesSmoothlyWithoutOvershootingSimpleRamps) {
  const FigureRig rig = chainRig();
  const FigureClip& turn = *rig.clip("turn");
  float last = -1.0f;
  for (int i = 0; i <= 10; ++i) {
    float angle = spineTurn(samplePose(rig, &turn, 0.05f * static_cast<float>(i), 0.5f, false));
    EXPECT_GE(angle, last - kTolerance) << "step " << i;
    EXPECT_LE(angle, 90.0f + kTolerance);
    last = angle;
  }
  EXPECT_NEAR(spineTurn(samplePose(rig, &turn, 0.25f, 0.5f, false)), 45.0f, 1.0f);
}

TEST(FigurePose, ALoopWrapsAtItsLengthAndJoinsItsLastKeyToItsFirst) {
  const FigureRig rig = chainRig();
  const FigureClip& swing = *rig.clip("swing");
  const float length = 0.9f;
  expectSamePose(samplePose(rig, &swing, 0.4f + 2.0f * length, length, true),
                 samplePose(rig, &swing, 0.4f, length, true), "two lengths on");
  expectSamePose(samplePose(rig, &swing, -0.1f, length, true),
                 samplePose(rig, &swing, length - 0.1f, length, true), "before the start");
  // Just before the end it is nearly back at the first key, not at the last one.
  FigurePose nearEnd = samplePose(rig, &swing, length - 1e-3f, length, true);
  FigurePose start = samplePose(rig, &swing, 0.0f, length, true);
  EXPECT_NEAR(spineTurn(nearEnd), spineTurn(start), 0.5f);
}

TEST(FigurePose, AKeyAtTheLengthClosesALoopThatKeepsTurning) {
  FigureRig rig = chainRig();
  auto turnTo = [](float time, float degrees) {
    return FigureKey{time, {vec3(0.0f), {0.0f, degrees, 0.0f}}, vec3(0.0f)};
  };
  const FigureClip spin{"spin", {turnTo(0.0f, 0.0f), turnTo(0.5f, 180.0f), turnTo(1.0f, 360.0f)}};
  // Round and round: the turn from one sample to the next is always a small step forward.
  float last = 0.0f;
  for (int i = 1; i <= 40; ++i) {
    float angle = spineTurn(samplePose(rig, &spin, 0.05f * static_cast<float>(i), 1.0f, true));
    float step = std::remainder(angle - last, 360.0f);
    EXPECT_GT(step, 5.0f) << "sample " << i;
    EXPECT_LT(step, 30.0f) << "sample " << i;
    last = angle;
  }
}

TEST(FigurePose, AClipThatDoesNotLoopHoldsItsLastKey) {
  const FigureRig rig = chainRig();
  const FigureClip& swing = *rig.clip("swing");
  FigurePose last = samplePose(rig, &swing, 0.6f, 0.9f, false);
  expectSamePose(samplePose(rig, &swing, 0.9f, 0.9f, false), last, "at its end");
  expectSamePose(samplePose(rig, &swing, 5.0f, 0.9f, false), last, "long after");
  EXPECT_NEAR(spineTurn(last), -10.0f, kTolerance);
}

TEST(FigurePose, ShortKeysAndMisorderedParentsPoseWithoutFailing) {
  FigureRig rig = chainRig();
  rig.parts[1].parent = 2;  // not an earlier part: hangs from the root instead
  FigureClip shortKeys{"short", {{0.0f, {vec3(0.0f, 90.0f, 0.0f)}, vec3(0.0f)}}};
  FigurePose pose = samplePose(rig, &shortKeys, 0.2f, 1.0f, true);
  ASSERT_EQ(pose.parts.size(), 3u);
  expectNear(placeOf(pose.parts[1]), {0.0f, 0.2f, 0.0f}, "spine as a root");
  EXPECT_NEAR(spineTurn(pose), 0.0f, kTolerance);  // no rotation given: unturned
  FigureClip empty{"empty", {}};
  expectSamePose(samplePose(rig, &empty, 0.2f, 1.0f, true), samplePose(rig, nullptr, 0, 0, true),
                 "no keys");
}

class FigurePlayerTest : public ::testing::Test {
 protected:
  void step(int frames) {
    for (int i = 0; i < frames; ++i) world.step(1.0 / 60.0);
  }
  FigureRig rig = chainRig();
  World world;
  AnimationPlayer& player =
      world.createObject("dancer").addComponent<AnimationPlayer>(std::vector<AnimationClip>{
          {"swing", 0.9f, true}, {"turn", 0.5f, false}, {"wave", 1.0f, true}});
};

TEST_F(FigurePlayerTest, ShowsTheClipPlayingAtItsTime) {
  player.play("turn");
  step(15);
  expectSamePose(poseFor(rig, player),
                 samplePose(rig, rig.clip("turn"), player.clipTime(), 0.5f, false), "turning");
  step(60);  // ended: holds the last key
  EXPECT_NEAR(spineTurn(poseFor(rig, player)), 90.0f, kTolerance);
  player.play("wave");  // a clip the rig does not have
  expectSamePose(poseFor(rig, player), samplePose(rig, nullptr, 0, 0, true), "unknown clip");
}

TEST_F(FigurePlayerTest, ACrossFadeBlendsFromTheClipFadedFromWhileItPlaysOn) {
  player.play("swing");
  step(12);  // 0.2 s into the swing
  player.crossFade("turn", 0.5f);
  EXPECT_NEAR(player.fadingFromTime(), 0.2f, 1e-3f);
  expectSamePose(poseFor(rig, player), samplePose(rig, rig.clip("swing"), 0.2f, 0.9f, true),
                 "at the fade's start");

  step(15);  // halfway: the swing has played on to 0.45 s, the turn is 0.25 s in
  EXPECT_NEAR(player.fadeWeight(), 0.5f, 1e-3f);
  EXPECT_NEAR(player.fadingFromTime(), 0.45f, 1e-3f);
  float from = spineTurn(samplePose(rig, rig.clip("swing"), 0.45f, 0.9f, true));
  float to = spineTurn(samplePose(rig, rig.clip("turn"), player.clipTime(), 0.5f, false));
  EXPECT_NEAR(spineTurn(poseFor(rig, player)), (from + to) / 2.0f, 0.05f);

  step(20);  // the fade is over
  EXPECT_EQ(player.fadingFromClip(), "");
  expectSamePose(poseFor(rig, player),
                 samplePose(rig, rig.clip("turn"), player.clipTime(), 0.5f, false), "after");
}

TEST_F(FigurePlayerTest, TheClipFadedFromWrapsAsItLoops) {
  player.play("swing");
  step(48);  // 0.8 s of 0.9
  player.crossFade("turn", 1.0f);
  step(12);  // the swing wraps to 0.1 s
  EXPECT_NEAR(player.fadingFromTime(), 0.1f, 1e-3f);
}

}  // namespace
