#pragma once
// Procedural art shared by the scenes: simple meshes, flat and patterned textures, and sprites,
// made at start-up (nothing is loaded from files). Each function returns a new shared resource;
// callers keep and share them.

#include <functional>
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
std::shared_ptr<engine::Sprite> sprite(const std::string& name, Color colour, int width = 64,
                                       int height = 64);
// A round badge sprite (a filled disc with a soft edge).
std::shared_ptr<engine::Sprite> disc(const std::string& name, Color colour, int size = 64);

std::shared_ptr<engine::Material> material(const std::string& name, engine::ShaderKind shader,
                                           Color colour,
                                           std::shared_ptr<engine::Texture> texture = nullptr);

// ---- Interface icons and panels (menus). Sprites are anti-aliased; their pixel size is the
// size they are meant to be shown at, unless a panel is made smaller to be stretched.

// A sprite painted from `shade(u, v)`: the colour at a point of the unit square (u across from
// the left, v up from the bottom), with alpha 0 outside the shape. Each pixel averages 2 x 2
// samples, so edges are smooth.
std::shared_ptr<engine::Sprite> painted(const std::string& name, int width, int height,
                                        const std::function<Color(float u, float v)>& shade);
// The same painting as a texture, with `samples` x `samples` samples a pixel (1 for smooth
// gradients, which need no smoothing).
std::shared_ptr<engine::Texture> paintedTexture(const std::string& name, int width, int height,
                                                const std::function<Color(float u, float v)>& shade,
                                                int samples = 2);
// A rectangle with rounded corners of `radius` pixels, optionally with a border inside its edge.
std::shared_ptr<engine::Sprite> roundedRect(const std::string& name, Color fill, int width,
                                            int height, float radius, Color border = Color::clear(),
                                            float borderWidth = 0.0f);
// A panel: a rounded rectangle of `radius` pixels, optionally with a border inside its edge, over
// a soft drop shadow that falls `shadow` pixels below it. The panel keeps `shadow` pixels clear
// round it for the shadow, so it shows a little smaller than the sprite.
std::shared_ptr<engine::Sprite> shadowedPanel(const std::string& name, Color fill, int width,
                                              int height, float radius,
                                              Color border = Color::clear(),
                                              float borderWidth = 0.0f, float shadow = 6.0f);
// A button face: a rounded pill in `colour`, lighter toward the top, with a darker lip along
// its foot and a soft shadow under it.
std::shared_ptr<engine::Sprite> buttonFace(const std::string& name, Color colour, int width,
                                           int height);
// A five-pointed star filling the square, with an optional outline.
std::shared_ptr<engine::Sprite> starIcon(const std::string& name, Color fill, int size,
                                         Color outline = Color::clear());
// A heart, filled or drawn as an outline.
std::shared_ptr<engine::Sprite> heartIcon(const std::string& name, Color colour, int size,
                                          bool filled);
// A vinyl record: dark grooves, a coloured label and a sheen, so that its turning shows.
std::shared_ptr<engine::Sprite> vinylDisc(const std::string& name, Color label, int size);

enum class IconMark { Play, Video, Close, Pause };
// A round button face of colour `back` with a mark drawn on it in `mark`.
std::shared_ptr<engine::Sprite> roundIcon(const std::string& name, Color back, Color mark, int size,
                                          IconMark kind);
// A ring of `thickness` (a share of the radius) covering `sweepDegrees` of the circle from the
// top clockwise, with rounded ends; 360 gives a closed ring.
std::shared_ptr<engine::Sprite> arcRing(const std::string& name, Color colour, int size,
                                        float thickness, float sweepDegrees);
// A soft round glow: `colour` at the centre fading out to the edge.
std::shared_ptr<engine::Sprite> glow(const std::string& name, Color colour, int size);

}  // namespace art
