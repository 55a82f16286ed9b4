#pragma once
// Building blocks of the scenes' 3D objects: an object drawn with a mesh, a decoration that the
// game switches on and off, and a particle effect that plays only when asked.

#include <memory>
#include <string>

#include "engine/colour.h"

namespace engine {
class World;
class SceneObject;
struct Mesh;
struct Material;
class ParticleEffect;
}  // namespace engine

namespace scenes {

// An object under `parent` (a root when null) drawn with `mesh` in `material`.
engine::SceneObject& meshObject(engine::World& w, const std::string& name,
                                engine::SceneObject* parent, std::shared_ptr<engine::Mesh> mesh,
                                std::shared_ptr<engine::Material> material);

// An empty child of `parent` that starts shown or hidden.
engine::SceneObject& decoration(engine::World& w, const std::string& name,
                                engine::SceneObject& parent, bool shown);

// A one-shot burst of `burst` particles in `colour` that plays only when asked.
engine::ParticleEffect& effect(engine::World& w, const std::string& name,
                               engine::SceneObject* parent, engine::Color colour, int burst);

// Gives an effect's particles a look: a particle material (its texture and blending) on the
// effect's object, which a renderer draws each particle with.
void particleLook(engine::ParticleEffect& fx, std::shared_ptr<engine::Material> look);

}  // namespace scenes
