#include "engine/tween/Shake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace pincut {

ShakePath MakeShakePath(float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  // vibrato × duration is meant as a whole count; 10 × 0.7f lands at 6.9999998,
  // so a hair of slack keeps such products from losing a waypoint.
  const double product = double(vibrato) * double(duration);
  const int n = std::max(2, int(std::floor(product + 1e-4)));

  ShakePath path;
  path.waypoints.resize(n);
  // Segment i lasts in proportion to i + 1 with fade-out (the swings slow down
  // as they weaken), all alike without.
  double total = 0;
  for (int i = 0; i < n; ++i) total += fadeOut ? i + 1 : 1;
  double elapsed = 0;
  float angle = Random::Range(0.0f, 360.0f);
  float magnitude = strength;
  for (int i = 0; i < n; ++i) {
    elapsed += fadeOut ? i + 1 : 1;
    path.waypoints[i].end = i == n - 1 ? 1.0f : float(elapsed / total);
    if (i == n - 1) {
      path.waypoints[i].offset = vec3(0);
      break;
    }
    if (i > 0) angle = angle - 180 + Random::Range(-randomness, randomness);
    const float turn = Random::Range(-randomness, randomness);
    const float a = glm::radians(angle);
    const vec3 flat(magnitude * std::cos(a), magnitude * std::sin(a), 0);
    path.waypoints[i].offset = glm::angleAxis(glm::radians(turn), vec3(0, 1, 0)) * flat;
    if (fadeOut) magnitude -= strength / n;
  }
  return path;
}

vec3 ShakePath::OffsetAt(float progress) const {
  if (waypoints.empty() || progress >= 1) return waypoints.empty() ? vec3(0) : waypoints.back().offset;
  vec3 from(0);
  float begin = 0;
  for (const Waypoint& w : waypoints) {
    if (progress < w.end) {
      const float span = w.end - begin;
      const float f = span > 0 ? std::clamp((progress - begin) / span, 0.0f, 1.0f) : 1.0f;
      return from * (1 - f) + w.offset * f;
    }
    from = w.offset;
    begin = w.end;
  }
  return waypoints.back().offset;
}

}  // namespace pincut
