#pragma once
// Procedural art shared by the scenes: simple meshes, flat and patterned textures, and sprites,
// made at start-up (nothing is loaded from files). Each function returns a new shared resource;
// callers keep and share them.

#include <memory>
#include <string>

#include "engine/colour.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace art {

using engine::Color;

// An axis-aligned box of `size`, centred on the origin, optionally raised so its base is at y=0.
std::shared_ptr<engine::Mesh> box(engine::vec3 size, bool baseAtOrigin = false);
// A flat quad in the x-z plane, `width` across x and `length` along +z from z=0.
std::shared_ptr<engine::Mesh> ground(float width, float length);
// A vertical ring (torus-like band) of `radius` and `thickness` facing +z.
std::shared_ptr<engine::Mesh> ring(float radius, float thickness, int segments = 32);
// A five-pointed star, flat, facing +z, of outer `radius`.
std::shared_ptr<engine::Mesh> starShape(float radius, float depth);
// A cylinder standing on y=0.
std::shared_ptr<engine::Mesh> cylinder(float radius, float height, int segments = 20);

std::shared_ptr<engine::Texture> flat(const std::string& name, Color colour, int size = 4);
// Stripes across the track, for ground tiles: `a` and `b` alternating `bands` times.
std::shared_ptr<engine::Texture> stripes(const std::string& name, Color a, Color b, int bands);
// A vertical gradient from `bottom` to `top`.
std::shared_ptr<engine::Texture> gradient(const std::string& name, Color bottom, Color top);
std::shared_ptr<engine::Sprite> sprite(const std::string& name, Color colour, int w = 64,
                                       int h = 64);
// A round badge sprite (a filled disc with a soft edge).
std::shared_ptr<engine::Sprite> disc(const std::string& name, Color colour, int size = 64);

std::shared_ptr<engine::Material> material(const std::string& name, engine::ShaderKind shader,
                                           Color colour,
                                           std::shared_ptr<engine::Texture> texture = nullptr);

}  // namespace art
