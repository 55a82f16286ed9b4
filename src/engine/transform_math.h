#pragma once
// Rotation helpers with the conventions the game data is written in: x right, y up, z forward,
// Euler angles in degrees applied z first, then x, then y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

inline constexpr vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr vec3 kRight{1.0f, 0.0f, 0.0f};

// The identity rotation.
inline quat identityRotation() {
  return quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Rotation from Euler angles in degrees (z, then x, then y).
quat eulerRotation(vec3 degrees);

// Euler angles in degrees of a rotation, each in [0, 360).
vec3 eulerAngles(quat rotation);

// Rotation whose forward axis points along `forward` and whose up axis is as close to `up` as
// possible. A zero or degenerate direction gives the identity rotation.
quat lookRotation(vec3 forward, vec3 up = kUp);

// Rotation of `degrees` about `axis` (need not be normalised).
quat axisRotation(float degrees, vec3 axis);

}  // namespace engine
