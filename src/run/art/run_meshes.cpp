// The run scene's item and effect models (run_meshes.h).
#include "run/art/run_meshes.h"

#include <cmath>
#include <numbers>

#include "art/palette.h"
#include "run/art/shapes.h"

namespace art {

using engine::Color;
using engine::vec2;
using engine::vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color kSilver = Color::rgba8(214, 226, 238);

}  // namespace

// Ten rim points lie in the plane z = 0 and are joined to one raised point in front and one
// behind, so the star is thickest in the middle and runs out to a sharp edge.
std::shared_ptr<engine::Mesh> puffyStar(float radius, float depth) {
  std::vector<vec3> rim;
  for (int i = 0; i < 10; ++i) {
    // Starts at a quarter turn, so the first point is straight up, and goes on in steps of 36
    // degrees. Even points are tips and odd ones notches: a radius of 0.45 gives notches at 0.216.
    const float a = kPi * 0.5f + kPi * static_cast<float>(i) / 5.0f;
    const float r = i % 2 == 0 ? radius : radius * 0.48f;
    rim.push_back({r * std::cos(a), r * std::sin(a), 0.0f});
  }
  const vec3 front{0.0f, 0.0f, -depth * 0.5f}, back{0.0f, 0.0f, depth * 0.5f};
  std::vector<vec3> corners;
  for (std::size_t i = 0; i < rim.size(); ++i) {
    const vec3 a = rim[i], b = rim[(i + 1) % rim.size()];
    // Two triangles per rim edge, one to the front and one to the back. The back one takes a and b
    // the other way round so that both face outwards; 10 edges make 20 triangles.
    corners.insert(corners.end(), {front, b, a, back, a, b});
  }
  return MeshBuilder("star").facets(corners).build();
}

// Turned from profiles of radius and height, one call per colour. Neighbouring profiles share
// their end point, so the pieces meet without a gap. The order of the points sets the side that
// faces out: from the axis outwards faces down, from the outside in faces up.
std::shared_ptr<engine::Mesh> sodaCan(float r, float h) {
  MeshBuilder b("sodaCan");
  const glm::mat4 none(1.0f);
  b.lathe({{0.0f, 0.0f}, {0.8f * r, 0.0f}, {0.95f * r, 0.025f * h}, {r, 0.075f * h}}, 14, none,
          kSilver);
  b.lathe({{r, 0.075f * h}, {r, 0.925f * h}}, 14, none, palette::kSoda);
  // The label's wave: two white bands, the upper one thinner.
  b.lathe({{1.012f * r, 0.4f * h}, {1.012f * r, 0.52f * h}}, 14, none, Color::white());
  // Both bands stand 1.2 percent outside the body, so they do not flicker against the surface
  // beneath.
  b.lathe({{1.012f * r, 0.58f * h}, {1.012f * r, 0.61f * h}}, 14, none, Color::white());
  b.lathe({{r, 0.925f * h}, {0.9f * r, 0.985f * h}, {0.86f * r, h}, {0.82f * r, 0.99f * h}}, 14,
          none, kSilver);
  // The lid lies 0.025 h below the rim's highest point, so the can has a lip.
  b.lathe({{0.82f * r, 0.975f * h}, {0.0f, 0.975f * h}}, 14, none, kSilver);
  // The pull spans 0.98 h to h: just over the lid, and no higher than the rim.
  b.box({0.28f * r, 0.02f * h, 0.5f * r}, placed({0.0f, 0.99f * h, 0.18f * r}), kSilver);
  return b.build();
}

// The torus is made lying flat, as the scarf's is, and the quarter turn about x stands it up.
std::shared_ptr<engine::Mesh> hoop(float radius, float tube) {
  return MeshBuilder("hoop")
      .torus(radius, tube, 32, 6, placed(vec3(0.0f), {90.0f, 0.0f, 0.0f}))
      .build();
}

std::shared_ptr<engine::Mesh> gem(float radius) {
  std::vector<vec3> table, girdle;
  for (int i = 0; i < 6; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / 6.0f;
    table.push_back({0.55f * radius * std::cos(a), 0.45f * radius, 0.55f * radius * std::sin(a)});
    // The girdle is turned half a step, 30 degrees, against the table, so girdle[i] lies between
    // table[i] and table[i + 1] and the belt becomes a zigzag of triangles.
    girdle.push_back(
        {radius * std::cos(a + kPi / 6.0f), 0.15f * radius, radius * std::sin(a + kPi / 6.0f)});
  }
  const vec3 top{0.0f, 0.45f * radius, 0.0f}, point{0.0f, -radius, 0.0f};
  std::vector<vec3> corners;
  for (std::size_t i = 0; i < 6; ++i) {
    const std::size_t j = (i + 1) % 6;
    // Each of the six steps adds a slice of the flat top, two belt facets and one long facet down
    // to the point, 24 triangles in all.
    corners.insert(corners.end(), {top, table[j], table[i]});
    corners.insert(corners.end(), {table[i], table[j], girdle[i]});
    corners.insert(corners.end(), {girdle[i], table[j], girdle[j]});
    corners.insert(corners.end(), {girdle[i], girdle[j], point});
  }
  return MeshBuilder("gem").facets(corners).build();
}

std::shared_ptr<engine::Mesh> bubble(float radius, float height) {
  return MeshBuilder("bubble")
      .ellipsoid(vec3(radius), 16, 10, placed({0.0f, height, 0.0f}))
      .build();
}

std::shared_ptr<engine::Mesh> groundRing(float radius, float width, float drop) {
  // Lifted a little above the ground so that the two surfaces do not flicker; the lift grows with
  // the radius, so it also holds for rings made at 1/49.
  const float y = 0.02f * radius - drop;
  return MeshBuilder("groundRing")
      .lathe({{radius + width * 0.5f, y}, {radius - width * 0.5f, y}}, 28)
      .build();
}

std::shared_ptr<engine::Mesh> trailRibbon(float width, float length) {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "trail";
  // Six steps make seven rows of two vertices, 14 in all, and 12 triangles.
  const int steps = 6;
  const float y = 0.03f * width;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    // The tail keeps a quarter of the head's width: 0.7 narrows to 0.175.
    const float half = width * 0.5f * (1.0f - 0.75f * t);
    m->positions.push_back({-half, y, -length * t});
    m->positions.push_back({half, y, -length * t});
    m->uvs.push_back({0.0f, t});
    m->uvs.push_back({1.0f, t});
    m->normals.insert(m->normals.end(), {engine::kUp, engine::kUp});
  }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(steps); ++i) {
    // a and b are the left and right of one row, c and d those of the next row back. Both
    // triangles are wound to face up, matching the normals.
    const std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    m->indices.insert(m->indices.end(), {a, b, c, b, d, c});
  }
  m->touch();
  return m;
}

std::shared_ptr<engine::Mesh> goalArch(vec3 middle, float span) {
  MeshBuilder b("goalArch");
  const float postHeight = 5.2f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = middle.x + side * span * 0.5f;
    // Boxes are placed by their middle, so raising this one by half its height of 0.3 rests it on
    // the ground. The posts start at its top.
    b.box({0.9f, 0.3f, 0.9f}, placed({x, middle.y + 0.15f, middle.z}), palette::kHeroDeep);
    const int stripes = 8;
    for (int i = 0; i < stripes; ++i) {
      // Eight stripes of 5.2 / 8 = 0.65 carry the post from 0.3 to 5.5, which is where the beam
      // begins.
      const float y0 = middle.y + 0.3f + postHeight * static_cast<float>(i) / stripes;
      const float y1 = middle.y + 0.3f + postHeight * static_cast<float>(i + 1) / stripes;
      b.lathe({{0.26f, 0.0f}, {0.26f, y1 - y0}}, 10, placed({x, y0, middle.z}),
              i % 2 == 0 ? palette::kHero : Color::white());
    }
    // A bunch of balloons on each post.
    const Color balloons[] = {palette::kHero, palette::kGold, palette::kSoda};
    for (int i = 0; i < 3; ++i) {
      // The balloons stand a third of a turn apart and rise by 0.2 each; adding `side` turns the
      // two bunches differently, so they are not copies.
      const float a = 2.0f * kPi * static_cast<float>(i) / 3.0f + side;
      b.ellipsoid({0.34f, 0.42f, 0.34f}, 10, 7,
                  placed({x + 0.32f * std::cos(a), middle.y + postHeight + 1.4f + 0.2f * i,
                          middle.z + 0.32f * std::sin(a)}),
                  balloons[i]);
    }
  }
  // The chequered beam across the top.
  const int columns = 14, rows = 2;
  // The extra 0.8 lets the beam reach 0.4 past the middle of each post, whose radius is 0.26.
  const float width = span + 0.8f, cell = width / columns, beamY = middle.y + postHeight + 0.3f;
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < rows; ++r) {
      const float x = middle.x - width * 0.5f + cell * (static_cast<float>(c) + 0.5f);
      b.box({cell, 0.45f, 0.3f},
            placed({x, beamY + 0.45f * (static_cast<float>(r) + 0.5f), middle.z}),
            (c + r) % 2 == 0 ? Color::rgba8(30, 24, 44) : Color::white());
    }
  return b.build();
}

}  // namespace art
