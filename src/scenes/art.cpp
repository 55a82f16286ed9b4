/*
 * Makes simple meshes, textures, sprites and materials from numbers alone, each call returning a
 * new object. Most meshes are put together from quad() calls, while the star writes its own
 * vertices and triangles; all of them end in finish(). The textures are filled pixel by pixel or
 * with one colour, and the sprite makers wrap such a texture.
 */
#include "scenes/art.h"

#include <cmath>

namespace art {

using engine::vec2;
using engine::vec3;

namespace {

// Adds four vertices of its own for every quad, so neighbours share none and each quad carries the
// whole 0 to 1 texture range. Indices are offset by the vertices already there: a second quad
// writes 4, 5, 6 and 4, 6, 7. The corners must go round the edge in order, and their direction
// decides which way the face points.
void quad(engine::Mesh& m, vec3 a, vec3 b, vec3 c, vec3 d) {
  auto base = static_cast<std::uint32_t>(m.positions.size());
  m.positions.insert(m.positions.end(), {a, b, c, d});
  m.uvs.insert(m.uvs.end(), {vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 1)});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Must come last, as the normals are worked out from the finished positions and triangles.
std::shared_ptr<engine::Mesh> finish(std::shared_ptr<engine::Mesh> m) {
  m->recalculateNormals();
  return m;
}

}  // namespace

std::shared_ptr<engine::Mesh> box(vec3 size, bool baseAtOrigin) {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "box";
  vec3 h = size * 0.5f;
  // A height of 2 spans y 0 to 2 with the base at the origin, and -1 to 1 without.
  float y0 = baseAtOrigin ? 0.0f : -h.y, y1 = baseAtOrigin ? size.y : h.y;
  vec3 p[8] = {{-h.x, y0, -h.z}, {h.x, y0, -h.z}, {h.x, y1, -h.z}, {-h.x, y1, -h.z},
               {-h.x, y0, h.z},  {h.x, y0, h.z},  {h.x, y1, h.z},  {-h.x, y1, h.z}};
  // The corner order differs from face to face so that, by the right-hand rule, every face points
  // outward. Swapping two corners would turn a face over or twist it.
  quad(*m, p[0], p[3], p[2], p[1]);  // -z
  quad(*m, p[4], p[5], p[6], p[7]);  // +z
  quad(*m, p[0], p[4], p[7], p[3]);  // -x
  quad(*m, p[1], p[2], p[6], p[5]);  // +x
  quad(*m, p[3], p[7], p[6], p[2]);  // +y
  quad(*m, p[0], p[1], p[5], p[4]);  // -y
  return finish(m);
}

std::shared_ptr<engine::Mesh> ground(float width, float length) {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "ground";
  float w = width * 0.5f;
  // Centred on x but running from z 0 to length, so the origin lies at the near edge. The
  // texture's u runs along the length and its v across the width.
  quad(*m, {-w, 0, 0}, {-w, 0, length}, {w, 0, length}, {w, 0, 0});
  return finish(m);
}

std::shared_ptr<engine::Mesh> ring(float radius, float thickness, int segments) {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "ring";
  // The band straddles the radius: radius 1 and thickness 0.2 give edges at 0.9 and 1.1.
  float r0 = radius - thickness * 0.5f, r1 = radius + thickness * 0.5f;
  for (int i = 0; i < segments; ++i) {
    float a0 = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
    // The last segment ends at a full turn, which closes the ring on the first one.
    float a1 = 2.0f * 3.14159265f * static_cast<float>(i + 1) / static_cast<float>(segments);
    vec3 in0{r0 * std::cos(a0), r0 * std::sin(a0), 0},
        out0{r1 * std::cos(a0), r1 * std::sin(a0), 0};
    vec3 in1{r0 * std::cos(a1), r0 * std::sin(a1), 0},
        out1{r1 * std::cos(a1), r1 * std::sin(a1), 0};
    quad(*m, in0, out0, out1, in1);
  }
  return finish(m);
}

std::shared_ptr<engine::Mesh> starShape(float radius, float depth) {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "star";
  // Vertex 0 is the centre, pushed half the depth towards -z, while the rim stays at z 0. The
  // result is a shallow front with no back.
  m->positions.push_back({0, 0, -depth * 0.5f});
  for (int i = 0; i < 10; ++i) {
    // Steps of 36 degrees from straight up: even vertices are the five tips, odd ones the notches
    // at 0.45 of the radius.
    float a = 3.14159265f * 0.5f + 3.14159265f * static_cast<float>(i) / 5.0f;
    float r = i % 2 == 0 ? radius : radius * 0.45f;
    m->positions.push_back({r * std::cos(a), r * std::sin(a), 0});
  }
  for (std::uint32_t i = 0; i < 10; ++i) {
    // Rim vertices are numbered 1 to 10, and the remainder joins the last to the first: i = 9
    // gives a = 10 and b = 1.
    std::uint32_t a = 1 + i, b = 1 + (i + 1) % 10;
    m->indices.insert(m->indices.end(), {0, b, a});
  }
  // All vertices share the texture's middle point, so a texture adds one even tint and no pattern.
  m->uvs.assign(m->positions.size(), vec2(0.5f));
  return finish(m);
}

// Only the side wall, standing on y 0 and open at both ends; the texture repeats once per segment.
std::shared_ptr<engine::Mesh> cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "cylinder";
  for (int i = 0; i < segments; ++i) {
    float a0 = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2.0f * 3.14159265f * static_cast<float>(i + 1) / static_cast<float>(segments);
    vec3 b0{radius * std::cos(a0), 0, radius * std::sin(a0)};
    vec3 b1{radius * std::cos(a1), 0, radius * std::sin(a1)};
    quad(*m, b0, b1, b1 + vec3(0, height, 0), b0 + vec3(0, height, 0));
  }
  return finish(m);
}

std::shared_ptr<engine::Texture> flat(const std::string& name, Color colour, int size) {
  return engine::Texture::make(name, size, size, colour);
}

std::shared_ptr<engine::Texture> stripes(const std::string& name, Color a, Color b, int bands) {
  const int w = 8, h = 64;
  auto t = engine::Texture::make(name, w, h);
  // Whole-number division groups the rows: 4 bands give rows 0 to 15 colour a, 16 to 31 colour b,
  // and so on in turn.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->setPixel(x, y, (y * bands / h) % 2 == 0 ? a : b);
  return t;
}

std::shared_ptr<engine::Texture> gradient(const std::string& name, Color bottom, Color top) {
  const int w = 4, h = 128;
  auto t = engine::Texture::make(name, w, h);
  // Dividing by h - 1 makes row 127 exactly the top colour; dividing by h would stop just short of
  // it.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->setPixel(x, y, engine::lerp(bottom, top, static_cast<float>(y) / (h - 1)));
  return t;
}

std::shared_ptr<engine::Sprite> sprite(const std::string& name, Color colour, int w, int h) {
  return engine::Sprite::fromTexture(name, engine::Texture::make(name, w, h, colour));
}

std::shared_ptr<engine::Sprite> disc(const std::string& name, Color colour, int size) {
  auto t = engine::Texture::make(name, size, size, Color::clear());
  float c = (static_cast<float>(size) - 1.0f) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distance from the centre, scaled so that 1 is the middle of an edge pixel. The size must
      // be above 1, or c is zero.
      float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c) / c;
      // Solid up to 0.85, then a soft rim: a distance of 0.9 gives 0.1 / 0.15, about 0.67.
      float alpha = d < 0.85f ? 1.0f : (d < 1.0f ? (1.0f - d) / 0.15f : 0.0f);
      t->setPixel(x, y, colour.withAlpha(colour.a * alpha));
    }
  return engine::Sprite::fromTexture(name, t);
}

std::shared_ptr<engine::Material> material(const std::string& name, engine::ShaderKind shader,
                                           Color colour, std::shared_ptr<engine::Texture> texture) {
  // A material of its own for each call, so recolouring one leaves the others alone, though a
  // texture passed to several stays shared.
  auto m = std::make_shared<engine::Material>();
  m->name = name;
  m->shader = shader;
  m->color = colour;
  m->mainTexture = std::move(texture);
  return m;
}

}  // namespace art
