#include "engine/core/Math.h"

#include <cmath>

namespace pincut {

quat EulerToQuat(vec3 e) {
  const vec3 r = glm::radians(e);
  const quat qx = glm::angleAxis(r.x, vec3(1, 0, 0));
  const quat qy = glm::angleAxis(r.y, vec3(0, 1, 0));
  const quat qz = glm::angleAxis(r.z, vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

float WrapAngle360(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  // fmod of a tiny negative number can round up to exactly 360.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

float WrapAngle180(float degrees) {
  float a = WrapAngle360(degrees);
  if (a > 180.0f) a -= 360.0f;
  return a;
}

vec3 QuatToEuler(quat q) {
  // For R = Ry * Rx * Rz: r12 = -sin x, r02 = sin y cos x, r22 = cos y cos x,
  // r10 = cos x sin z, r11 = cos x cos z. glm is column-major: r_ij = m[j][i].
  // Worked in double: close to x = ±90 the y and z terms shrink with cos x, and
  // in floats they lose the turn (89.5° read back a third of a degree off).
  const glm::dquat dq = glm::normalize(glm::dquat(q.w, q.x, q.y, q.z));
  const glm::dmat3 m = glm::mat3_cast(dq);
  const double cx = std::hypot(m[0][1], m[1][1]);
  const double x = std::atan2(-m[2][1], cx);
  double y, z;
  // Below this cos x is rounding noise of the float quaternion (a pose set at
  // exactly 90° would otherwise read back with y and z turned by 180°).
  if (cx > 1e-6) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put the whole turn into y.
    z = 0;
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return vec3(WrapAngle360(float(glm::degrees(x))), WrapAngle360(float(glm::degrees(y))),
              WrapAngle360(float(glm::degrees(z))));
}

quat FromToRotation(vec3 from, vec3 to) { return glm::rotation(glm::normalize(from), glm::normalize(to)); }

}  // namespace pincut
