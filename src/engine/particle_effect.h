#pragma once
// A particle effect as a model: emission settings, a play/stop state and a small deterministic
// simulation of the particles (position, velocity, age, size, colour), which a renderer draws.
// Each effect draws its randomness from its own generator, seeded from `seed`, never from the
// World's Random, so that visual effects cannot change the game's random draws.
//
// Time: the effect advances in its frame step by scaled time × simulationSpeed. A system time
// runs from 0 to `duration`; a looping effect starts over, emitting its burst again; one that
// does not loop stops emitting at the end. Stopping ends emission; live particles run out their
// lifetimes. play() starts over from system time 0, keeping particles still alive.
//
// With playOnEnable, an activated effect starts playing in its next frame step, unless play() or
// stop() is called before that; so settings made right after activation still apply.

#include <cstdint>
#include <vector>

#include "engine/colour.h"
#include "engine/component.h"
#include "engine/transform_math.h"

namespace engine {

struct Particle {
  vec3 position{0.0f};  // world space
  vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  Color color = Color::white();
};

class ParticleEffect : public Component {
 public:
  // One cycle of the system, seconds.
  float duration = 1.0f;
  bool looping = true;
  bool playOnEnable = true;
  float startLifetime = 1.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  Color startColor = Color::white();
  // Particles per second while emitting, and particles at the start of each cycle.
  float emissionRate = 10.0f;
  int burstCount = 0;
  int maxParticles = 1000;
  float simulationSpeed = 1.0f;
  // Emission directions: within this angle (degrees) of the object's forward axis, from a point
  // within `radius` of the object's position. 180 sends particles every way.
  float spreadAngle = 25.0f;
  float radius = 0.0f;
  vec3 gravity{0.0f};
  // Colour and size at the end of a particle's life, as factors of its start values.
  float endAlpha = 0.0f;
  float endSizeFactor = 1.0f;
  // Seeds the effect's own generator (at play); 0 takes the object's id.
  std::uint32_t seed = 0;

  void play();
  // Ends emission; with `clear` the live particles go at once too.
  void stop(bool clear = false);
  void clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }
  // Playing, or particles still alive.
  bool isAlive() const { return playing_ || !particles_.empty(); }

  // Seconds into the current cycle.
  float systemTime() const { return systemTime_; }
  const std::vector<Particle>& particles() const { return particles_; }
  std::size_t particleCount() const { return particles_.size(); }
  // Particles emitted since the effect was made.
  std::uint64_t emittedCount() const { return emitted_; }

  // Advances by `seconds` of scaled time (simulationSpeed is applied here).
  void simulate(float seconds);

 protected:
  void onEnable() override;
  void onFrame() override;

 private:
  void emit(int count);
  float random01();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float systemTime_ = 0.0f;
  float emissionDebt_ = 0.0f;  // fractional particles owed by the rate
  bool burstDone_ = false;
  bool playOnFrame_ = false;
  std::uint64_t emitted_ = 0;
  std::uint64_t rng_ = 0;
};

}  // namespace engine
