#pragma once
// A camera as a model: the projection (perspective field of view or orthographic size, near and
// far planes) of the object it sits on, looking along that object's forward axis (+z) with its
// up axis (+y) up. It maps world points to the viewport ((0, 0) bottom-left, (1, 1) top-right)
// and to screen pixels, with the aspect of the World's screen. The renderer takes its matrices.

#include "engine/colour.h"
#include "engine/component.h"
#include "engine/transform_math.h"

namespace engine {

class World;

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  Color background = Color::rgba8(49, 77, 121);
  // The camera game code means by "the main camera".
  bool isMain = true;

  // The first active main camera of the World, in the order of its roots, or nullptr.
  static Camera* main(World& world);

  // Screen width over height.
  float aspect() const;

  // x and y in the viewport (0..1 across the view from the bottom-left), z the distance in front
  // of the camera along its forward axis (negative behind it).
  vec3 worldToViewportPoint(vec3 world) const;
  // The world point at viewport (x, y), z units in front of the camera.
  vec3 viewportToWorldPoint(vec3 viewport) const;
  // As worldToViewportPoint, with x and y in screen pixels.
  vec3 worldToScreenPoint(vec3 world) const;

  // For a renderer: world to view space (looking down -z, the OpenGL convention) and the
  // projection to clip space.
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;
};

}  // namespace engine
