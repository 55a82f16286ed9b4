// The baked-animation player: clips by name and number, lengths, looping, frames, cross-fades.
#include <gtest/gtest.h>

#include "engine/animation_player.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Steps a World by hand at a fixed sixtieth of a second and checks where the player's clip clock
// stands, so frame counts convert directly into clip seconds. The fixture gives one object three
// clips, two that loop and one that stops at its end. Tests start a clip with play or crossFade,
// advance the world, then read back name, time and fade weight. Playing nothing is a state of its
// own, with an empty name and index -1.
constexpr double kFrame = 1.0 / 60.0;

class AnimationPlayerTest : public ::testing::Test {
 protected:
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  // These three members initialise in declaration order, and each uses the one before it, so they
  // must stay in this order.
  World world;
  SceneObject& character = world.createObject("character");
  AnimationPlayer& anim = character.addComponent<AnimationPlayer>(std::vector<AnimationClip>{
      {"idle", 2.0f, true}, {"MainRun", 0.5f, true}, {"Fall", 1.0f, false}});
};

TEST_F(AnimationPlayerTest, PlaysByNameOrNumberFromTheStart) {
  anim.play("MainRun");
  EXPECT_EQ(anim.currentClipName(), "MainRun");
  EXPECT_EQ(anim.currentClipIndex(), 1);
  EXPECT_FLOAT_EQ(anim.currentClipLength(), 0.5f);
  // Six frames of 1/60 s make 0.1 s.
  step(6);
  EXPECT_NEAR(anim.clipTime(), 0.1f, 1e-4f);
  anim.play("MainRun");  // again: from the start
  EXPECT_EQ(anim.clipTime(), 0.0f);

  anim.play(2);
  EXPECT_EQ(anim.currentClipName(), "Fall");
  EXPECT_FLOAT_EQ(anim.currentClipLength(), 1.0f);
}

TEST_F(AnimationPlayerTest, UnknownEmptyOrOutOfRangeClipsPlayNothing) {
  // The unary plus turns each captureless lambda into a plain function pointer, giving the braced
  // list the single element type it needs.
  for (auto play : {+[](AnimationPlayer& a) { a.play("NoSuchClip"); },
                    +[](AnimationPlayer& a) { a.play(""); }, +[](AnimationPlayer& a) { a.play(7); },
                    +[](AnimationPlayer& a) { a.crossFade("", 0.1f); }}) {
    // Restarts a real clip for each case, so the empty result cannot be left over from the case
    // before.
    anim.play("idle");
    play(anim);
    EXPECT_EQ(anim.currentClipName(), "");
    EXPECT_EQ(anim.currentClipIndex(), -1);
    EXPECT_EQ(anim.currentClipLength(), 0.0f);
    EXPECT_FALSE(anim.isPlaying());
    step(2);
    anim.setFrame(3);
    EXPECT_EQ(anim.normalizedTime(), 0.0f);
  }
}

TEST_F(AnimationPlayerTest, LoopingClipsWrapAndOthersStopAtTheirEnd) {
  anim.play("MainRun");
  step(36);  // 0.6 s of a 0.5 s loop
  EXPECT_NEAR(anim.clipTime(), 0.1f, 1e-3f);
  EXPECT_NEAR(anim.normalizedTime(), 0.2f, 1e-3f);
  EXPECT_TRUE(anim.isPlaying());

  anim.play("Fall");
  // 90 frames are 1.5 s, well past the clip's 1 s, so the time has to be held at the end.
  step(90);
  EXPECT_FLOAT_EQ(anim.clipTime(), 1.0f);
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 1.0f);
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_EQ(anim.currentClipName(), "Fall");  // still the clip shown, held on its last frame
}

TEST_F(AnimationPlayerTest, SpeedAndTimeScaleDriveTheClock) {
  anim.play("idle");
  anim.speed = 2.0f;
  // 0.5 s of world time at speed 2 is 1 s of clip time.
  step(30);
  EXPECT_NEAR(anim.clipTime(), 1.0f, 1e-3f);
  world.time().setTimeScale(0.0f);
  step(30);
  EXPECT_NEAR(anim.clipTime(), 1.0f, 1e-3f);
}

TEST_F(AnimationPlayerTest, SetFrameCountsFramesFromTheStart) {
  anim.frameRate = 30.0f;
  anim.play("idle");
  step(20);
  anim.setFrame(0);
  EXPECT_EQ(anim.clipTime(), 0.0f);
  // Frame 45 at 30 frames a second is 1.5 s; frame 75 below is 2.5 s, which wraps to 0.5 s in the
  // 2 s clip.
  anim.setFrame(45);
  EXPECT_NEAR(anim.clipTime(), 1.5f, 1e-5f);
  EXPECT_EQ(anim.frame(), 45);
  anim.setFrame(75);  // past the end of a looping clip: wraps
  EXPECT_NEAR(anim.clipTime(), 0.5f, 1e-5f);

  // A finished one-shot clip set back to frame 0 plays again.
  anim.play("Fall");
  step(70);
  anim.setFrame(0);
  EXPECT_TRUE(anim.isPlaying());
  step(6);
  EXPECT_NEAR(anim.clipTime(), 0.1f, 1e-4f);
}

TEST_F(AnimationPlayerTest, CrossFadeSwitchesTheClipAndRecordsTheBlend) {
  anim.play("idle");
  step(10);
  anim.crossFade("MainRun", 0.1f);
  EXPECT_EQ(anim.currentClipName(), "MainRun");
  EXPECT_EQ(anim.clipTime(), 0.0f);
  EXPECT_EQ(anim.fadingFromClip(), "idle");
  EXPECT_FLOAT_EQ(anim.fadeDuration(), 0.1f);
  EXPECT_EQ(anim.fadeWeight(), 0.0f);
  // Three frames are 0.05 s, half of the 0.1 s fade.
  step(3);
  EXPECT_NEAR(anim.fadeWeight(), 0.5f, 1e-3f);
  step(3);
  EXPECT_EQ(anim.fadingFromClip(), "");
  EXPECT_EQ(anim.fadeWeight(), 1.0f);

  anim.crossFade("MainRun", 0.1f);  // already playing: plays on
  // 0.1 s is the six frames stepped since the fade began; a restart would read 0.
  EXPECT_NEAR(anim.clipTime(), 0.1f, 1e-4f);
  EXPECT_EQ(anim.fadingFromClip(), "");
}

TEST(AnimationPlayerStart, PlaysItsDefaultClipUnlessAskedForAnotherFirst) {
  World world;
  auto make = [&](bool playFirst) -> AnimationPlayer& {
    auto& a = world.createObject("dancer").addComponent<AnimationPlayer>(
        std::vector<AnimationClip>{{"Dance", 1.0f, true}, {"idle", 1.0f, true}});
    a.defaultClip = "Dance";
    if (playFirst) a.play("idle");
    return a;
  };
  AnimationPlayer& plain = make(false);
  AnimationPlayer& asked = make(true);
  world.step(kFrame);
  EXPECT_EQ(plain.currentClipName(), "Dance");
  EXPECT_EQ(asked.currentClipName(), "idle");
}

}  // namespace
