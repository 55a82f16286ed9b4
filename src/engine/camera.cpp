/*
 * Converts between world points, viewport fractions and screen pixels, and builds the view and
 * projection matrices for rendering. Both viewport conversions go through the camera's local
 * space, where half the view's height at the point's depth, widened by the aspect, sets the scale.
 * They use the object's position and rotation but not its scale.
 */
#include "engine/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

Camera* Camera::main(World& world) {
  for (SceneObject* root : world.roots()) {
    if (!root->activeInHierarchy()) continue;
    for (Camera* c : root->getComponentsInChildren<Camera>())
      if (c->isMain && c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

float Camera::aspect() const {
  const Screen& s = world().screen();
  // A screen without height gives 1 instead of dividing by zero.
  return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

vec3 Camera::worldToViewportPoint(vec3 world) const {
  const SceneObject& o = object();
  vec3 local = glm::inverse(o.rotation()) * (world - o.position());
  // With a 90 degree field of view and a depth of 10 the half height is 10, so a local y of 5 maps
  // to 0.75. Behind a perspective camera it turns negative and mirrors x and y, so check z before
  // using them.
  float halfHeight =
      orthographic ? orthographicSize : local.z * std::tan(glm::radians(fieldOfView) * 0.5f);
  float halfWidth = halfHeight * aspect();
  // At zero depth a perspective view has no extent to divide by, so the centre is returned.
  if (std::fabs(halfHeight) < 1e-12f) return {0.5f, 0.5f, local.z};
  return {0.5f + 0.5f * local.x / halfWidth, 0.5f + 0.5f * local.y / halfHeight, local.z};
}

vec3 Camera::viewportToWorldPoint(vec3 viewport) const {
  const SceneObject& o = object();
  float halfHeight =
      orthographic ? orthographicSize : viewport.z * std::tan(glm::radians(fieldOfView) * 0.5f);
  float halfWidth = halfHeight * aspect();
  vec3 local((viewport.x - 0.5f) * 2.0f * halfWidth, (viewport.y - 0.5f) * 2.0f * halfHeight,
             viewport.z);
  return o.position() + o.rotation() * local;
}

vec3 Camera::worldToScreenPoint(vec3 world) const {
  vec3 v = worldToViewportPoint(world);
  const Screen& s = this->world().screen();
  return {v.x * static_cast<float>(s.width), v.y * static_cast<float>(s.height), v.z};
}

glm::mat4 Camera::viewMatrix() const {
  const SceneObject& o = object();
  // Camera space has +z forward; OpenGL's view space looks down -z, hence the flip.
  glm::mat4 cameraToWorld =
      glm::translate(glm::mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
  return glm::scale(glm::mat4(1.0f), vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
  float a = aspect();
  if (orthographic)
    return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                      orthographicSize, nearClip, farClip);
  return glm::perspective(glm::radians(fieldOfView), a, nearClip, farClip);
}

}  // namespace engine
