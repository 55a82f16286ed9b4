// The props beside the track (scenery_props.h).
#include "run/art/scenery_props.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <numbers>
#include <optional>

#include "art/palette.h"
#include "run/art/run_textures.h"
#include "run/art/shapes.h"
#include "run/base/track_geometry.h"

namespace scenes {

using art::MeshBuilder;
using art::placed;
using engine::Color;
using engine::vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color kPole = Color::rgba8(46, 40, 62);
constexpr Color kBark = Color::rgba8(110, 74, 52);
constexpr Color kCabinet = Color::rgba8(34, 30, 46);
constexpr Color kCone = Color::rgba8(90, 86, 110);

// A repeatable jitter in [-1, 1] for prop `i` of a layout.
float jitter(int layout, int i, int salt) {
  // The product wraps in unsigned arithmetic and the shift folds high bits into low ones, so
  // near-equal inputs scatter. A remainder of 0 gives -1, 1000 gives 0 and 2000 gives 1; each use
  // passes its own salt.
  auto h = static_cast<std::uint32_t>(layout * 7919 + i * 104729 + salt * 1299709) * 2654435761u;
  h ^= h >> 15;
  return static_cast<float>(h % 2001u) / 1000.0f - 1.0f;
}

Color shade(Color c, float k) {
  return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}

// Where a prop stands, turned to face the track from its side.
glm::mat4 standing(float x, float z, float size = 1.0f) {
  // The opposite quarter turns point local +z at the track from both sides, which the lamp arms
  // and speaker cones rely on. They also make local x run opposite ways along the track on the two
  // sides.
  return placed({x, 0.0f, z}, {0.0f, x < 0.0f ? 90.0f : -90.0f, 0.0f}, vec3(size));
}

struct Props {
  MeshBuilder solid{"scenery"};
  MeshBuilder lights{"sceneryLights"};
};

// ---- Park -------------------------------------------------------------------------------------

void tree(Props& p, const glm::mat4& at, const palette::Scenery& s, float k) {
  // With 0 cap rings the ends are plain cones, so the trunk runs from 0.2 below the ground to 1.64
  // above it, its tip hidden in the crown.
  p.solid.capsule(1.5f, 0.0f, 0.14f, 0.2f, 7, 0, at, kBark);
  const vec3 blobs[] = {{0.0f, 2.3f, 0.0f}, {0.45f, 1.85f, 0.2f}, {-0.4f, 1.95f, -0.25f}};
  const float sizes[] = {1.0f, 0.72f, 0.78f};
  for (int i = 0; i < 3; ++i)
    p.solid.ellipsoid(vec3(0.95f, 0.85f, 0.95f) * sizes[i], 9, 6, at * placed(blobs[i]),
                      shade(s.propMain, k * (0.85f + 0.12f * static_cast<float>(i))));
}

void flowerBed(Props& p, const glm::mat4& at, const palette::Scenery& s, int seed) {
  p.solid.ellipsoid({1.0f, 0.3f, 0.7f}, 10, 5, at, shade(s.propMain, 0.62f));
  const Color flowers[] = {s.propSecond, s.propLight, Color::white(), s.propSecond};
  for (int i = 0; i < 7; ++i) {
    // Each flower starts from its seventh of the circle and strays by up to one radian. r runs
    // from 0.25 to 0.65, and the height falls with it from 0.27 to 0.222, so the outer flowers
    // follow the mound down.
    const float a = 2.0f * kPi * static_cast<float>(i) / 7.0f + jitter(seed, i, 1);
    const float r = 0.25f + 0.4f * std::abs(jitter(seed, i, 2));
    p.solid.ellipsoid(
        vec3(0.13f), 5, 4,
        at * placed({r * std::cos(a) * 1.3f, 0.3f - 0.12f * r, r * std::sin(a) * 0.9f}),
        flowers[i % 4]);
  }
}

void gardenLamp(Props& p, const glm::mat4& at) {
  p.solid.capsule(1.3f, 0.0f, 0.05f, 0.07f, 6, 0, at, kPole);
  p.solid.dome({0.2f, 0.12f, 0.2f}, 8, 3, at * placed({0.0f, 1.62f, 0.0f}), kPole);
  p.lights.ellipsoid({0.15f, 0.18f, 0.15f}, 8, 5, at * placed({0.0f, 1.48f, 0.0f}),
                     Color::rgba8(255, 240, 170));
}

// ---- Boulevard --------------------------------------------------------------------------------

void streetLamp(Props& p, const glm::mat4& at) {
  p.solid.lathe({{0.22f, 0.0f}, {0.2f, 0.25f}, {0.09f, 0.35f}}, 8, at, kPole);
  p.solid.capsule(4.0f, 0.3f, 0.06f, 0.08f, 6, 0, at, kPole);
  // The arm reaches over toward the track (+z once turned to face it).
  p.solid.box({0.08f, 0.08f, 1.0f}, at * placed({0.0f, 4.0f, 0.45f}), kPole);
  p.solid.dome({0.3f, 0.16f, 0.22f}, 8, 3, at * placed({0.0f, 3.95f, 0.95f}), kPole);
  p.lights.ellipsoid({0.2f, 0.1f, 0.15f}, 8, 4, at * placed({0.0f, 3.92f, 0.95f}),
                     Color::rgba8(255, 236, 180));
}

// A stack of two speaker cabinets, their cones facing the track and a light strip between.
void speakerStack(Props& p, const glm::mat4& at, const palette::Scenery& s, int cabinets) {
  for (int c = 0; c < cabinets; ++c) {
    const float y = 0.55f + 1.05f * static_cast<float>(c);
    p.solid.box({1.1f, 1.0f, 0.8f}, at * placed({0.0f, y, 0.0f}), kCabinet);
    for (float dx : {-0.25f, 0.25f}) {
      // The quarter turn about x lays the ring's own y axis along z, so it sits flat against the
      // cabinet's front at z = 0.4.
      const glm::mat4 face = at * placed({dx, y, 0.41f}, {90.0f, 0.0f, 0.0f});
      p.solid.torus(0.2f, 0.04f, 10, 3, face, kCone);
      p.solid.lathe({{0.19f, 0.0f}, {0.05f, -0.05f}, {0.0f, -0.04f}}, 10, face, shade(kCone, 0.6f));
    }
    p.lights.box({1.0f, 0.05f, 0.02f}, at * placed({0.0f, y - 0.42f, 0.41f}), s.propSecond);
  }
}

void planter(Props& p, const glm::mat4& at, const palette::Scenery& s) {
  p.solid.box({0.9f, 0.6f, 0.9f}, at * placed({0.0f, 0.3f, 0.0f}), shade(s.verge, 0.7f));
  p.solid.ellipsoid({0.55f, 0.5f, 0.55f}, 8, 6, at * placed({0.0f, 0.85f, 0.0f}),
                    Color::rgba8(70, 150, 90));
}

// ---- Beach ------------------------------------------------------------------------------------

void palm(Props& p, const glm::mat4& at, const palette::Scenery& s, float lean) {
  vec3 top(0.0f);
  for (int i = 0; i < 6; ++i) {
    const float t = static_cast<float>(i);
    const vec3 from = top;
    // Each piece goes 0.62 up and a growing distance sideways, so the trunk curves. The six add up
    // to 21 * 0.12 * lean: a lean of 0.6 puts the crown at x = 1.512, y = 3.72.
    top = from + vec3(lean * 0.12f * (t + 1.0f), 0.62f, 0.0f);
    p.solid.capsule(0.6f, 0.0f, 0.13f - 0.01f * t, 0.16f - 0.01f * t, 7, 0,
                    at * placed(from, {0.0f, 0.0f, -lean * 4.0f * (t + 1.0f)}),
                    shade(kBark, i % 2 == 0 ? 1.0f : 0.85f));
  }
  // The inner placement shifts a frond out along its own x before it is tilted and turned; 0.85 is
  // less than its half-length of 0.95, so the fronds meet at the trunk.
  for (int i = 0; i < 7; ++i) {
    const float a = 360.0f * static_cast<float>(i) / 7.0f;
    p.solid.ellipsoid({0.95f, 0.06f, 0.26f}, 6, 4,
                      at * placed(top, {0.0f, a, -28.0f}) * placed({0.85f, -0.2f, 0.0f}),
                      shade(s.propMain, 0.9f + 0.1f * static_cast<float>(i % 2)));
  }
  for (int i = 0; i < 3; ++i)
    p.solid.ellipsoid(
        vec3(0.12f), 6, 4,
        at * placed(top + vec3(0.12f * std::cos(2.1f * i), -0.12f, 0.12f * std::sin(2.1f * i))),
        Color::rgba8(90, 60, 40));
}

void sunshade(Props& p, const glm::mat4& at, Color colour) {
  p.solid.capsule(2.1f, 0.0f, 0.04f, 0.04f, 5, 0, at, Color::white());
  p.solid.lathe({{1.25f, 1.75f}, {0.6f, 2.05f}, {0.0f, 2.2f}}, 12, at, colour);
  // The canopy's profile climbs inward and faces up. This one runs from the axis outward, which
  // makes the disc face down and closes the underside.
  p.solid.lathe({{0.0f, 1.74f}, {1.25f, 1.74f}}, 12, at, shade(colour, 0.7f));
}

void tikiTorch(Props& p, const glm::mat4& at) {
  p.solid.capsule(1.5f, 0.0f, 0.05f, 0.06f, 5, 0, at, kBark);
  p.solid.lathe({{0.08f, 1.45f}, {0.14f, 1.7f}, {0.0f, 1.72f}}, 6, at, shade(kBark, 0.7f));
  p.lights.ellipsoid({0.12f, 0.24f, 0.12f}, 6, 5, at * placed({0.0f, 1.9f, 0.0f}),
                     Color::rgba8(255, 170, 60));
}

// ---- Layouts ----------------------------------------------------------------------------------

// Where the track's edge is: each row stands its own distance beyond it.
constexpr float kBeyondEdge = kTrackWidth * 0.5f;

// Expects a variant and layout already clamped by sceneryProps, as the palette is indexed
// unchecked. The same pair gives the same meshes.
SceneryProps build(int variant, int layout) {
  const palette::Scenery& s = palette::kScenery[static_cast<std::size_t>(variant)];
  Props p;
  // Two rows each side: small things near the track, tall ones further out.
  const float length = kGroundTileLength;
  // Counts on through both rows, 0 to 7 near the track and 8 to 13 further out, so that each prop
  // draws its own jitter.
  int prop = 0;
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < 4; ++i, ++prop) {
      const float z =
          length * (static_cast<float>(i) + 0.5f) / 4.0f + 1.5f * jitter(layout, prop, 3);
      const float x = side * (kBeyondEdge + 1.3f + 0.4f * jitter(layout, prop, 4));
      const glm::mat4 at = standing(x, z);
      // Kinds alternate along the row, and the layouts start with opposite ones: layout 0 has the
      // first kind at i = 0 and 2, layout 1 at 1 and 3.
      const bool first = (i + layout) % 2 == 0;
      switch (variant) {
        case 0:
          if (first)
            flowerBed(p, at, s, prop + 10 * layout);
          else
            gardenLamp(p, at);
          break;
        case 1:
          if (first)
            speakerStack(p, at, s, 1 + (prop + layout) % 2);
          else
            planter(p, at, s);
          break;
        default:
          if (first)
            tikiTorch(p, at);
          else
            speakerStack(p, at, s, 1);
          break;
      }
    }
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < 3; ++i, ++prop) {
      // Before the jitter, layout 0 starts this row at 1/12 of the tile and layout 1 at 1/6, which
      // staggers the two.
      const float z = length * (static_cast<float>(i) + 0.25f + 0.25f * layout) / 3.0f +
                      2.0f * jitter(layout, prop, 5);
      const float x = side * (kBeyondEdge + 4.6f + 1.6f * std::abs(jitter(layout, prop, 6)));
      const float size = 1.0f + 0.25f * jitter(layout, prop, 7);
      const glm::mat4 at = standing(x, z, size);
      switch (variant) {
        case 0:
          tree(p, at, s, 1.0f + 0.1f * jitter(layout, prop, 8));
          break;
        case 1:
          // Lamps ignore the jittered size and distance: standing 2.4 beyond the edge at full
          // size, the arm brings the light to 1.45 from it.
          streetLamp(p, standing(side * (kBeyondEdge + 2.4f), z));
          break;
        default:
          // One sunshade a side: at i = 1 in layout 0, in propLight, and at i = 0 in layout 1, in
          // kHero. The palms' lean takes the sign of the side to cancel the flipped local x, so
          // both sides lean the same way along the track.
          if ((i + layout) % 3 == 1)
            sunshade(p, at, i % 2 == 0 ? palette::kHero : s.propLight);
          else
            palm(p, at, s, side * (0.6f + 0.3f * jitter(layout, prop, 9)));
          break;
      }
    }
  return {p.solid.build(), p.lights.build()};
}

}  // namespace

const SceneryProps& sceneryProps(int variant, int layout) {
  // A variant's props are built the first time a run shows it: a session that plays one scenery
  // holds only its meshes.
  static std::mutex building;
  static std::array<std::optional<SceneryProps>, art::kSceneryCount * kSceneryLayouts> built;
  const int v = std::clamp(variant, 0, art::kSceneryCount - 1);
  const int l = std::clamp(layout, 0, kSceneryLayouts - 1);
  // Held through the build, so a second thread asking for the same set waits for it instead of
  // building it again.
  std::lock_guard<std::mutex> lock(building);
  std::optional<SceneryProps>& props = built[static_cast<std::size_t>(v * kSceneryLayouts + l)];
  if (!props) props = build(v, l);
  // The reference stays good after the lock is released, as a filled slot is never reset or
  // replaced.
  return *props;
}

}  // namespace scenes
