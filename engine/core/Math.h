#pragma once
// Vector types and the world's rotation conventions in one place.
//
// World axes: x right, y up, z away from the viewer. Euler angles are degrees,
// applied about z, then x, then y (q = qy * qx * qz); read back into [0, 360).

#define GLM_FORCE_DEPTH_ZERO_TO_ONE
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace pincut {

using glm::mat3;
using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// RGBA, each channel 0..1.
using Color = glm::vec4;

quat EulerToQuat(vec3 eulerDegrees);
// Angles in [0, 360) per axis.
vec3 QuatToEuler(quat q);
// Wraps an angle in degrees into [0, 360).
float WrapAngle360(float degrees);
// Wraps an angle difference into [-180, 180].
float WrapAngle180(float degrees);
// The rotation that turns direction `from` onto direction `to` (both non-zero).
quat FromToRotation(vec3 from, vec3 to);

}  // namespace pincut
