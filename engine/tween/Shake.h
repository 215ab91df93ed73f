#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace pincut {

// The zig-zag a position shake follows: offsets from the start position, each
// reached at a fraction of the shake's run. The last offset is exactly zero, so
// a shake that runs out puts the object back where it started.
struct ShakePath {
  struct Waypoint {
    vec3 offset;
    float end;  // fraction of the run at which the offset is reached; the last is 1
  };
  std::vector<Waypoint> waypoints;

  // Offset at `progress` in [0, 1], linear between waypoints, from zero at 0.
  vec3 OffsetAt(float progress) const;
};

// Draws the waypoints from pincut::Random. `vibrato` waypoints per second (at
// least two), `randomness` in degrees; with `fadeOut` each swing is weaker and
// longer than the one before.
ShakePath MakeShakePath(float duration, float strength, int vibrato, float randomness, bool fadeOut);

}  // namespace pincut
