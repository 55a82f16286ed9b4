// Building blocks of the scenes' 3D objects (object_parts.h).
#include "art/object_parts.h"

#include "engine/particle_effect.h"
#include "engine/renderer.h"
#include "engine/world.h"

namespace scenes {

// Each builder takes the world by reference, creates an object under the given parent and returns
// a reference to it or to its new component, so the caller can go on configuring it. particleLook
// differs: it works on an effect that already exists.
engine::SceneObject& meshObject(engine::World& w, const std::string& name,
                                engine::SceneObject* parent, std::shared_ptr<engine::Mesh> mesh,
                                std::shared_ptr<engine::Material> material) {
  engine::SceneObject& o = w.createObject(name, parent);
  o.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
  return o;
}

engine::SceneObject& decoration(engine::World& w, const std::string& name,
                                engine::SceneObject& parent, bool shown) {
  engine::SceneObject& o = w.createObject(name, &parent);
  o.setActive(shown);
  return o;
}

engine::ParticleEffect& effect(engine::World& w, const std::string& name,
                               engine::SceneObject* parent, engine::Color colour, int burst) {
  engine::SceneObject& o = w.createObject(name, parent);
  auto& fx = o.addComponent<engine::ParticleEffect>();
  // With no looping and a zero emission rate, a play yields the burst alone: a `burst` of 12 gives
  // 12 particles, then nothing more.
  fx.playOnEnable = false;
  fx.looping = false;
  fx.burstCount = burst;
  fx.emissionRate = 0.0f;
  fx.startColor = colour;
  fx.startLifetime = 0.5f;
  return fx;
}

void particleLook(engine::ParticleEffect& fx, std::shared_ptr<engine::Material> look) {
  // Adds a renderer on each call, so call it once per effect.
  fx.object().addComponent<engine::MeshRenderer>(nullptr, std::move(look)).castShadows = false;
}

}  // namespace scenes
