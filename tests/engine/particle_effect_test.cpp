// Particle effects: play and stop, bursts and rates, lifetimes, simulation speed, and an own,
// repeatable random generator that leaves the World's untouched.
#include <gtest/gtest.h>

#include "engine/particle_effect.h"
#include "engine/world.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class ParticleEffectTest : public ::testing::Test {
 protected:
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  ParticleEffect& makeEffect() {
    auto& fx = world.createObject("fx").addComponent<ParticleEffect>();
    fx.playOnEnable = false;
    fx.emissionRate = 0.0f;
    fx.burstCount = 0;
    return fx;
  }
  World world;
};

TEST_F(ParticleEffectTest, PlaysFromTheFrameAfterActivationUnlessToldOtherwise) {
  auto& on = world.createObject("on").addComponent<ParticleEffect>();
  auto& stopped = world.createObject("stopped").addComponent<ParticleEffect>();
  stopped.stop();  // right after activation: wins over play-on-enable
  ParticleEffect& off = makeEffect();
  step();
  EXPECT_TRUE(on.isPlaying());
  EXPECT_FALSE(stopped.isPlaying());
  EXPECT_FALSE(off.isPlaying());
  on.object().setActive(false);
  on.stop();
  on.object().setActive(true);
  step();
  EXPECT_TRUE(on.isPlaying());
}

TEST_F(ParticleEffectTest, BurstAndRateEmitAndParticlesLiveTheirStartLifetime) {
  ParticleEffect& fx = makeEffect();
  fx.burstCount = 5;
  fx.emissionRate = 30.0f;
  fx.duration = 1.0f;
  fx.looping = false;
  fx.startLifetime = 0.5f;
  fx.play();
  step(1);
  EXPECT_EQ(fx.emittedCount(), 5u);  // the burst; half a particle owed by the rate
  step(29);
  EXPECT_EQ(fx.emittedCount(), 5u + 15u);
  step(30);  // the cycle ends: a non-looping effect stops emitting
  EXPECT_FALSE(fx.isPlaying());
  EXPECT_EQ(fx.emittedCount(), 5u + 30u);
  EXPECT_TRUE(fx.isAlive());
  step(31);
  EXPECT_EQ(fx.particleCount(), 0u);
  EXPECT_FALSE(fx.isAlive());
}

TEST_F(ParticleEffectTest, LoopingEffectsBurstEveryCycle) {
  ParticleEffect& fx = makeEffect();
  fx.burstCount = 3;
  fx.duration = 0.5f;
  fx.looping = true;
  fx.play();
  step(61);  // cycles starting at 0, 0.5 and 1.0 s
  EXPECT_EQ(fx.emittedCount(), 9u);
  EXPECT_TRUE(fx.isPlaying());
}

TEST_F(ParticleEffectTest, StopEndsEmissionAndPlayStartsOver) {
  ParticleEffect& fx = makeEffect();
  fx.burstCount = 4;
  fx.startLifetime = 10.0f;
  fx.play();
  step(1);
  fx.stop();
  EXPECT_FALSE(fx.isPlaying());
  step(10);
  EXPECT_EQ(fx.particleCount(), 4u);  // the live ones run on
  fx.startLifetime = 0.1f;            // the ring's lifetime, set between stop and play
  fx.play();
  EXPECT_EQ(fx.systemTime(), 0.0f);
  step(1);
  EXPECT_EQ(fx.particleCount(), 8u);
  EXPECT_FLOAT_EQ(fx.particles().back().lifetime, 0.1f);
  fx.stop(true);
  EXPECT_EQ(fx.particleCount(), 0u);
}

TEST_F(ParticleEffectTest, SimulationSpeedAndTimeScaleScaleTheClock) {
  ParticleEffect& fx = makeEffect();
  fx.duration = 100.0f;
  fx.simulationSpeed = 10.0f;
  fx.play();
  step(6);
  EXPECT_NEAR(fx.systemTime(), 1.0f, 1e-3f);
  world.time().setTimeScale(0.0f);
  step(6);
  EXPECT_NEAR(fx.systemTime(), 1.0f, 1e-3f);
}

TEST_F(ParticleEffectTest, ParticlesMoveAlongTheEffectsForwardAtStartSpeed) {
  ParticleEffect& fx = makeEffect();
  fx.object().setPosition({0, 1, 0});
  fx.spreadAngle = 0.0f;
  fx.startSpeed = 6.0f;
  fx.burstCount = 1;
  fx.play();
  step(1);  // emitted this frame, then moves from the next
  step(10);
  ASSERT_EQ(fx.particleCount(), 1u);
  EXPECT_NEAR(glm::distance(fx.particles()[0].position, vec3(0, 1, 1)), 0.0f, 1e-4f);
}

TEST_F(ParticleEffectTest, RandomnessIsTheEffectsOwnAndRepeatsForASeed) {
  auto run = [&](std::uint32_t seed) {
    ParticleEffect& fx = makeEffect();
    fx.seed = seed;
    fx.spreadAngle = 180.0f;
    fx.burstCount = 8;
    fx.play();
    step(2);
    std::vector<vec3> out;
    for (const Particle& p : fx.particles()) out.push_back(p.velocity);
    return out;
  };
  Random before = world.random();
  auto a = run(42);
  auto b = run(42);
  auto c = run(43);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(world.random().next(), before.next());  // the game's generator drew nothing
}

}  // namespace
