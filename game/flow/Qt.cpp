/*
 * Builds preference keys and decides whether two segments cross, in the plane or in space. Both
 * segment tests reject by side-of-line signs, so segments that merely touch at an end do not
 * count. On failure the 2D test leaves its output untouched, while the 3D test has already zeroed
 * it.
 */
#include "game/flow/Qt.h"

#include <cmath>

#include "game/flow/GameManager.h"

namespace pincut {

std::string Qt::ToPrefs(const std::string& name) { return name + GameManager::prefs; }

float Qt::Cross(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }

bool Qt::IsIntersect2D(vec2 a, vec2 b, vec2 c, vec2 d, vec2& IntrPos) {
  const float d1 = Cross(b - a, c - a);
  const float d2 = Cross(b - a, d - a);
  if (d1 * d2 >= 0) return false;
  const float d3 = Cross(d - c, a - c);
  const float d4 = Cross(d - c, b - c);
  if (d3 * d4 >= 0) return false;
  // Parallel segments were rejected by the side tests. For (0,0)-(2,0) and (1,-1)-(1,1), t is -2 /
  // -4 = 0.5, giving (1, 0).
  const float t = Cross(a - c, d - c) / Cross(d - c, b - a);
  IntrPos = vec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
  return true;
}

bool Qt::IsIntersect3D(vec3 a, vec3 b, vec3 c, vec3 d, vec3& intersectPos) {
  intersectPos = vec3(0, 0, 0);
  const vec3 AB = b - a;
  const vec3 CA = a - c;
  const vec3 CD = d - c;
  const vec3 AD = d - a;
  const vec3 CB = b - c;
  // n is perpendicular to the plane through a, c and d; b must lie in that plane too.
  const vec3 n = glm::cross(CA, CD);
  // The two tolerance tests widen the float to double before comparing; the
  // rest stays in float, so every device rounds the same way.
  if (std::abs(double(glm::dot(n, AB))) > 1e-6) return false;
  // Near-parallel segments leave here, which keeps the divisor of t above zero.
  const vec3 abxcd = glm::cross(AB, CD);
  if (double(glm::dot(abxcd, abxcd)) <= 1e-6) return false;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::min(a[axis], b[axis]) > std::max(c[axis], d[axis]) ||
        std::max(a[axis], b[axis]) < std::min(c[axis], d[axis]))
      return false;
  }
  if (glm::dot(glm::cross(-CA, AB), glm::cross(AB, AD)) <= 0) return false;
  if (glm::dot(glm::cross(CA, CD), glm::cross(CD, CB)) <= 0) return false;
  const vec3 m = glm::cross(CD, AB);
  const float t = glm::dot(n, m) / glm::dot(m, m);
  intersectPos = a + AB * t;
  return true;
}

}  // namespace pincut
