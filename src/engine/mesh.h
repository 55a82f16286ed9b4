#pragma once
// A triangle mesh as data: per-vertex positions, normals, texture coordinates and colours, and
// triangle indices (three per triangle, counter-clockwise seen from the front). Meshes are shared
// through shared_ptr; a renderer uploads one once and again when its revision changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/colour.h"
#include "engine/transform_math.h"

namespace engine {

struct Mesh {
  std::string name;
  std::vector<vec3> positions;
  std::vector<vec3> normals;  // empty, or one per position
  std::vector<vec2> uvs;      // empty, or one per position
  std::vector<Color> colors;  // empty (white), or one per position
  std::vector<std::uint32_t> indices;
  std::uint64_t revision = 0;

  std::size_t vertexCount() const { return positions.size(); }
  std::size_t triangleCount() const { return indices.size() / 3; }

  // Every attribute list is empty or as long as positions, and every index names a vertex.
  bool valid() const {
    auto fits = [&](std::size_t n) { return n == 0 || n == positions.size(); };
    if (!fits(normals.size()) || !fits(uvs.size()) || !fits(colors.size())) return false;
    if (indices.size() % 3 != 0) return false;
    for (std::uint32_t i : indices)
      if (i >= positions.size()) return false;
    return true;
  }

  // Smooth normals: each vertex gets the normalised sum of its triangles' face normals
  // (weighted by area, as the cross product is).
  void recalculateNormals() {
    normals.assign(positions.size(), vec3(0.0f));
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
      std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
      vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
      normals[a] += n;
      normals[b] += n;
      normals[c] += n;
    }
    for (vec3& n : normals) {
      float len = glm::length(n);
      n = len > 1e-12f ? n / len : kUp;
    }
    ++revision;
  }

  // Marks the mesh changed after editing its lists.
  void touch() { ++revision; }
};

}  // namespace engine
