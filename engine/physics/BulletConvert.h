#pragma once
// Conversions between our glm types and Bullet's, for the physics and rope code.
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace pincut {

inline btVector3 ToBt(vec3 v) { return btVector3(v.x, v.y, v.z); }
inline vec3 ToGlm(const btVector3& v) { return vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline quat ToGlm(const btQuaternion& q) { return quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(vec3 position, quat rotation) { return btTransform(ToBt(rotation), ToBt(position)); }
inline mat3 ToGlm(const btMatrix3x3& m) {
  // glm is column-major: m3[column][row].
  mat3 out;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out[c][r] = m[r][c];
  return out;
}

}  // namespace pincut
