#pragma once
// Rounded low-poly solids for the 3D art (figures, items, scenery), put together into one mesh:
// each solid is placed by a transform and painted with a vertex colour, and gets smooth normals
// of its own, so that two solids meeting keep their crease.

#include <memory>
#include <string>
#include <vector>

#include "engine/colour.h"
#include "engine/mesh.h"
#include "engine/transform_math.h"

namespace art {

// A transform for placing solids: a move, then a turn (Euler degrees), then a scale.
glm::mat4 placed(engine::vec3 at, engine::vec3 degrees = engine::vec3(0.0f),
                 engine::vec3 scale = engine::vec3(1.0f));

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name);

  // A surface turned about the y axis through `profile` points (radius, height), listed from
  // the bottom up; a radius of 0 closes the surface there. The cross-section is an ellipse
  // stretched by `oval` (x, z), squared off toward a rounded rectangle as `squareness` grows
  // above 2. Texture u runs once around (from +x toward +z), v up the profile.
  MeshBuilder& lathe(const std::vector<engine::vec2>& profile, int segments,
                     const glm::mat4& place = glm::mat4(1.0f),
                     engine::Color colour = engine::Color::white(),
                     engine::vec2 oval = engine::vec2(1.0f), float squareness = 2.0f);
  // An ellipsoid of `radii` about its centre, `rings` latitudes from pole to pole.
  MeshBuilder& ellipsoid(engine::vec3 radii, int segments, int rings,
                         const glm::mat4& place = glm::mat4(1.0f),
                         engine::Color colour = engine::Color::white());
  // The top half of an ellipsoid, open at its rim (a dome, a cap, hair).
  MeshBuilder& dome(engine::vec3 radii, int segments, int rings,
                    const glm::mat4& place = glm::mat4(1.0f),
                    engine::Color colour = engine::Color::white());
  // A rounded rod along y from `top` down to `bottom` (top > bottom), its ends capped by half
  // spheres of the end radii, `capRings` rings each besides the pole.
  MeshBuilder& capsule(float top, float bottom, float topRadius, float bottomRadius, int segments,
                       int capRings, const glm::mat4& place = glm::mat4(1.0f),
                       engine::Color colour = engine::Color::white());
  // A ring about the y axis: `radius` to the middle of a tube of `tube` radius.
  MeshBuilder& torus(float radius, float tube, int segments, int sides,
                     const glm::mat4& place = glm::mat4(1.0f),
                     engine::Color colour = engine::Color::white());
  // A box of `size` centred on the origin, with flat faces.
  MeshBuilder& box(engine::vec3 size, const glm::mat4& place = glm::mat4(1.0f),
                   engine::Color colour = engine::Color::white());
  // A flat quad of `size` (x, z) facing up, centred on the origin, uv 0..1 across it.
  MeshBuilder& quadUp(engine::vec2 size, const glm::mat4& place = glm::mat4(1.0f),
                      engine::Color colour = engine::Color::white());
  // Any triangles, given as corners in threes (counter-clockwise seen from the front), with
  // flat normals: facets that catch the light.
  MeshBuilder& facets(const std::vector<engine::vec3>& corners,
                      const glm::mat4& place = glm::mat4(1.0f),
                      engine::Color colour = engine::Color::white());

  std::size_t triangleCount() const { return mesh_->triangleCount(); }
  // The mesh; vertex colours are kept only when some solid was painted other than white.
  std::shared_ptr<engine::Mesh> build();

 private:
  // Takes the vertices added since `first` into place and smooths their normals.
  void finishSolid(std::size_t first, std::size_t firstIndex, const glm::mat4& place,
                   engine::Color colour, bool smooth);

  std::shared_ptr<engine::Mesh> mesh_;
  bool painted_ = false;
};

}  // namespace art
