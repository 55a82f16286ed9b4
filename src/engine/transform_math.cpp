#include "engine/transform_math.h"

#include <cmath>

namespace engine {

quat axisRotation(float degrees, vec3 axis) {
  float len = glm::length(axis);
  if (len < 1e-9f) return identityRotation();
  return glm::angleAxis(glm::radians(degrees), axis / len);
}

quat eulerRotation(vec3 degrees) {
  return axisRotation(degrees.y, kUp) * axisRotation(degrees.x, kRight) *
         axisRotation(degrees.z, kForward);
}

vec3 eulerAngles(quat q) {
  // Inverse of eulerRotation: R = Ry * Rx * Rz.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; element (row r, col c) = m[c][r].
  float sx = -m[2][1];  // -R(1,2)
  sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);  // R(0,2), R(2,2)
    z = std::atan2(m[0][1], m[1][1]);  // R(1,0), R(1,1)
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float r) {
    float d = glm::degrees(r);
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

quat lookRotation(vec3 forward, vec3 up) {
  float len = glm::length(forward);
  if (len < 1e-9f) return identityRotation();
  vec3 f = forward / len;
  vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight along `up`: pick any perpendicular right axis.
    r = glm::cross(std::fabs(f.x) < 0.9f ? kRight : kForward, f);
  }
  r = glm::normalize(r);
  vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
