#pragma once
#include <string>

#include "engine/core/Math.h"

namespace pincut {

// Small pure helpers shared by the game: preference keys and the segment tests of
// the cutting swipe. Everything here is 32-bit float arithmetic, in the order
// written, so that a swipe across a rope gives the same answer on every device.
class Qt {
 public:
  // The key under which a persisted value named `name` is stored ("SmallId" -> "SmallId999").
  static std::string ToPrefs(const std::string& name);

  static float Cross(vec2 a, vec2 b);
  // True, with the crossing point in IntrPos, only for a proper crossing of ab and cd.
  static bool IsIntersect2D(vec2 a, vec2 b, vec2 c, vec2 d, vec2& IntrPos);
  static bool IsIntersect3D(vec3 a, vec3 b, vec3 c, vec3 d, vec3& intersectPos);
};

}  // namespace pincut
