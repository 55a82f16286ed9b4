#include "engine/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/frame_time.h"
#include "engine/scene_object.h"

namespace engine {

namespace {
// A cycle stepped in frames may fall short of its duration by a rounding error of the summed
// frame times; that close counts as its end.
constexpr float kCycleTolerance = 1e-5f;
}  // namespace

float ParticleEffect::random01() {
  // SplitMix64: small, fast and good enough for effects.
  std::uint64_t z = (rng_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleEffect::play() {
  playOnFrame_ = false;
  rng_ = seed != 0 ? seed : static_cast<std::uint64_t>(object().id());
  playing_ = true;
  systemTime_ = 0.0f;
  emissionDebt_ = 0.0f;
  burstDone_ = false;
}

void ParticleEffect::stop(bool clearParticles) {
  playOnFrame_ = false;
  playing_ = false;
  if (clearParticles) particles_.clear();
}

void ParticleEffect::emit(int count) {
  const vec3 origin = object().position();
  const quat rotation = object().rotation();
  const float maxAngle = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
  constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // A direction in the cone around forward, even over its solid angle.
    float cosTheta = 1.0f - random01() * (1.0f - std::cos(maxAngle));
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = random01() * kTwoPi;
    vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    vec3 dir = rotation * local;
    Particle p;
    p.position = origin + dir * (radius * random01());
    p.velocity = dir * startSpeed;
    p.lifetime = std::max(1e-4f, startLifetime);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
    ++emitted_;
  }
}

void ParticleEffect::simulate(float seconds) {
  const float dt = seconds * simulationSpeed;
  if (dt <= 0.0f) return;

  // Age and move what is alive; the dead go.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.color.a = startColor.a * (1.0f + (endAlpha - 1.0f) * life);
    p.size = startSize * (1.0f + (endSizeFactor - 1.0f) * life);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!playing_) return;
  float left = dt;
  while (left > 0.0f && playing_) {
    if (!burstDone_) {
      emit(burstCount);
      burstDone_ = true;
    }
    float cycleLeft = std::max(0.0f, duration - systemTime_);
    float run = std::min(left, cycleLeft);
    emissionDebt_ += emissionRate * run;
    int whole = static_cast<int>(emissionDebt_);
    emissionDebt_ -= static_cast<float>(whole);
    emit(whole);
    systemTime_ += run;
    left -= run;
    if (duration - systemTime_ <= kCycleTolerance) {
      if (!looping) {
        playing_ = false;
      } else {
        systemTime_ = 0.0f;
        burstDone_ = false;
        if (duration <= 0.0f) break;  // a zero-length loop emits its burst once per frame
      }
    }
  }
}

void ParticleEffect::onEnable() {
  playOnFrame_ = playOnEnable;
}

void ParticleEffect::onFrame() {
  if (playOnFrame_ && playOnEnable) play();
  playOnFrame_ = false;
  simulate(time().deltaTime());
}

}  // namespace engine
