// Rounded low-poly solids put together into meshes (shapes.h).
#include "run/art/shapes.h"

#include <array>
#include <cmath>
#include <map>
#include <numbers>

namespace art {

using engine::Color;
using engine::vec2;
using engine::vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The cross-section's point at `angle`: an ellipse, or a superellipse squared off toward a
// rounded rectangle.
vec2 section(float angle, vec2 oval, float squareness) {
  float c = std::cos(angle), s = std::sin(angle);
  // A squareness of 4 gives exponent 0.5: at 45 degrees both factors go from 0.707 to 0.841,
  // pushing the corner out. The power is taken of the magnitude and the sign put back, as a
  // negative base would give NaN.
  if (squareness != 2.0f) {
    const float e = 2.0f / squareness;
    c = std::copysign(std::pow(std::abs(c), e), c);
    s = std::copysign(std::pow(std::abs(s), e), s);
  }
  return {c * oval.x, s * oval.y};
}

// Positions are snapped to steps of 0.00001, so points that rounding has left a hair apart, such
// as the two ends of a lathe's seam, get the same key.
std::array<long long, 3> weldKey(vec3 p) {
  auto q = [](float v) { return std::llround(static_cast<double>(v) * 1e5); };
  return {q(p.x), q(p.y), q(p.z)};
}

}  // namespace

// Scales first, then turns, then moves, so the scale never stretches the position.
glm::mat4 placed(vec3 at, vec3 degrees, vec3 scale) {
  return glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(engine::eulerRotation(degrees)) *
         glm::scale(glm::mat4(1.0f), scale);
}

MeshBuilder::MeshBuilder(std::string name) : mesh_(std::make_shared<engine::Mesh>()) {
  mesh_->name = std::move(name);
}

// Turns a profile of (radius, height) points about the y axis. The surface faces the right-hand
// side of the profile's direction: climbing faces outward, running out from the axis faces down.
// Fewer than 2 points or 3 segments add nothing.
MeshBuilder& MeshBuilder::lathe(const std::vector<vec2>& profile, int segments,
                                const glm::mat4& place, Color colour, vec2 oval, float squareness) {
  if (profile.size() < 2 || segments < 3) return *this;
  engine::Mesh& m = *mesh_;
  const std::size_t first = m.positions.size(), firstIndex = m.indices.size();
  // Each ring has one extra vertex at the seam, in the same place as its first, so u can reach 1
  // there instead of running back to 0.
  const auto ring = static_cast<std::uint32_t>(segments + 1);

  // v follows the length along the profile, so the texture is not squeezed over the rounded ends.
  std::vector<float> along(profile.size(), 0.0f);
  for (std::size_t j = 1; j < profile.size(); ++j)
    along[j] = along[j - 1] + glm::distance(profile[j], profile[j - 1]);
  const float total = along.back() > 0.0f ? along.back() : 1.0f;

  for (std::size_t j = 0; j < profile.size(); ++j)
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      // A pole's vertices sit halfway round their segment, for an even texture there.
      const float angle = 2.0f * kPi * (profile[j].x == 0.0f ? u + 0.5f / segments : u);
      vec2 xz = section(angle, oval, squareness) * profile[j].x;
      m.positions.push_back({xz.x, profile[j].y, xz.y});
      m.uvs.push_back({u, along[j] / total});
    }
  // A ring of radius 0 has collapsed to a point, so the triangle that would have an edge on it is
  // left out. An ellipsoid of 6 rings and 9 segments gets 9 triangles in each pole band and 18 in
  // each of the 3 between: 72.
  for (std::size_t j = 0; j + 1 < profile.size(); ++j) {
    const auto lower = static_cast<std::uint32_t>(first + j * ring);
    const std::uint32_t upper = lower + ring;
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      if (profile[j + 1].x != 0.0f)
        m.indices.insert(m.indices.end(), {lower + s + 1, upper + s, upper + s + 1});
      if (profile[j].x != 0.0f)
        m.indices.insert(m.indices.end(), {lower + s, upper + s, lower + s + 1});
    }
  }
  finishSolid(first, firstIndex, place, colour, true);
  return *this;
}

MeshBuilder& MeshBuilder::ellipsoid(vec3 radii, int segments, int rings, const glm::mat4& place,
                                    Color colour) {
  std::vector<vec2> profile;
  for (int i = 0; i < rings; ++i) {
    const float a = kPi * static_cast<float>(i) / static_cast<float>(rings - 1);
    // The poles are set to exactly 0, as the sine of kPi is not quite 0 in floating point and
    // lathe tests for an exact 0 to drop pole triangles.
    profile.push_back(
        {i == 0 || i == rings - 1 ? 0.0f : radii.x * std::sin(a), -radii.y * std::cos(a)});
  }
  return lathe(profile, segments, place, colour, {1.0f, radii.z / radii.x});
}

MeshBuilder& MeshBuilder::dome(vec3 radii, int segments, int rings, const glm::mat4& place,
                               Color colour) {
  std::vector<vec2> profile;
  for (int i = 0; i < rings; ++i) {
    const float a = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(rings - 1);
    profile.push_back({i == rings - 1 ? 0.0f : radii.x * std::cos(a), radii.y * std::sin(a)});
  }
  return lathe(profile, segments, place, colour, {1.0f, radii.z / radii.x});
}

MeshBuilder& MeshBuilder::capsule(float top, float bottom, float topRadius, float bottomRadius,
                                  int segments, int capRings, const glm::mat4& place,
                                  Color colour) {
  // top and bottom mark the straight part; the caps reach past them by their radii. With 2 cap
  // rings the extra points lie at 30 and 60 degrees; with none the caps are cones.
  std::vector<vec2> profile{{0.0f, bottom - bottomRadius}};
  for (int i = 1; i <= capRings; ++i) {
    const float a = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings + 1);
    profile.push_back({bottomRadius * std::sin(a), bottom - bottomRadius * std::cos(a)});
  }
  profile.push_back({bottomRadius, bottom});
  profile.push_back({topRadius, top});
  for (int i = capRings; i >= 1; --i) {
    const float a = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings + 1);
    profile.push_back({topRadius * std::sin(a), top + topRadius * std::cos(a)});
  }
  profile.push_back({0.0f, top + topRadius});
  return lathe(profile, segments, place, colour);
}

MeshBuilder& MeshBuilder::torus(float radius, float tube, int segments, int sides,
                                const glm::mat4& place, Color colour) {
  std::vector<vec2> profile;
  // The last point repeats the first to close the tube, and the welding in finishSolid smooths
  // over the join.
  for (int i = 0; i <= sides; ++i) {
    const float a = -0.5f * kPi + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
    profile.push_back({radius + tube * std::cos(a), tube * std::sin(a)});
  }
  return lathe(profile, segments, place, colour);
}

MeshBuilder& MeshBuilder::box(vec3 size, const glm::mat4& place, Color colour) {
  const vec3 h = size * 0.5f;
  const vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                     {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
  const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3},
                           {1, 2, 6, 5}, {3, 7, 6, 2}, {0, 1, 5, 4}};
  std::vector<vec3> corners;
  for (const auto& f : faces)
    corners.insert(corners.end(), {p[f[0]], p[f[1]], p[f[2]], p[f[0]], p[f[2]], p[f[3]]});
  return facets(corners, place, colour);
}

MeshBuilder& MeshBuilder::quadUp(vec2 size, const glm::mat4& place, Color colour) {
  engine::Mesh& m = *mesh_;
  const std::size_t first = m.positions.size(), firstIndex = m.indices.size();
  const vec2 h = size * 0.5f;
  m.positions.insert(m.positions.end(),
                     {{-h.x, 0, -h.y}, {h.x, 0, -h.y}, {h.x, 0, h.y}, {-h.x, 0, h.y}});
  m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  const auto b = static_cast<std::uint32_t>(first);
  m.indices.insert(m.indices.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
  finishSolid(first, firstIndex, place, colour, false);
  return *this;
}

MeshBuilder& MeshBuilder::facets(const std::vector<vec3>& corners, const glm::mat4& place,
                                 Color colour) {
  engine::Mesh& m = *mesh_;
  const std::size_t first = m.positions.size(), firstIndex = m.indices.size();
  for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
    for (int k = 0; k < 3; ++k) {
      m.indices.push_back(static_cast<std::uint32_t>(m.positions.size()));
      m.positions.push_back(corners[i + static_cast<std::size_t>(k)]);
      m.uvs.push_back({k == 1 ? 1.0f : 0.0f, k == 2 ? 1.0f : 0.0f});
    }
  finishSolid(first, firstIndex, place, colour, false);
  return *this;
}

// Handles just the vertices and triangles added since first and firstIndex, so earlier solids in
// the mesh are neither moved again nor smoothed together with the new one. The new indices must
// already be in place.
void MeshBuilder::finishSolid(std::size_t first, std::size_t firstIndex, const glm::mat4& place,
                              Color colour, bool smooth) {
  engine::Mesh& m = *mesh_;
  std::vector<vec3> normals(m.positions.size() - first, vec3(0.0f));
  std::map<std::array<long long, 3>, vec3> welded;
  for (std::size_t t = firstIndex; t + 2 < m.indices.size(); t += 3) {
    const std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    // Left unnormalised: its length is twice the triangle's area, so large triangles weigh more in
    // a shared normal.
    const vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    for (std::uint32_t v : {a, b, c}) {
      normals[v - first] += n;
      if (smooth) welded[weldKey(m.positions[v])] += n;
    }
  }
  // The inverse transpose keeps normals at right angles to the surface when the scale differs
  // between axes.
  const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(place)));
  for (std::size_t v = first; v < m.positions.size(); ++v) {
    // The key was made from the unplaced position, so this lookup must come before the vertex is
    // moved below.
    vec3 n = smooth ? welded[weldKey(m.positions[v])] : normals[v - first];
    n = turn * n;
    const float length = glm::length(n);
    m.normals.push_back(length > 1e-12f ? n / length : engine::kUp);
    m.positions[v] = vec3(place * glm::vec4(m.positions[v], 1.0f));
    m.colors.push_back(colour);
  }
  if (colour != Color::white()) painted_ = true;
  // A mirroring placement turns the triangles inside out: wind them the other way.
  if (glm::determinant(glm::mat3(place)) < 0.0f)
    for (std::size_t t = firstIndex; t + 2 < m.indices.size(); t += 3)
      std::swap(m.indices[t + 1], m.indices[t + 2]);
}

// Colours stay for the whole mesh if any solid was not white. The builder still holds the mesh it
// returns, so call this last: further solids would change a mesh already handed out and, after a
// clear, leave colours for only some vertices.
std::shared_ptr<engine::Mesh> MeshBuilder::build() {
  if (!painted_) mesh_->colors.clear();
  mesh_->touch();
  return mesh_;
}

}  // namespace art
