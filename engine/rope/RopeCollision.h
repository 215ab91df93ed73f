#pragma once
// What rope particles collide with: the solid colliders of the physics world
// near the ropes, as exact shapes in the rope solver's space.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

class btCollisionWorld;
class btCollisionObject;

namespace pincut {

struct RopeObstacle {
  WorldShape shape;                           // in solver space
  vec3 lo{0}, hi{0};                          // its bounds
  vec3 velocity{0};                           // of its body, so that a point it ran over leaves by the face it came in
  const btCollisionObject* object = nullptr;  // so that a rope passes through what it is tied to
};

// The bounds of a shape.
void ShapeBounds(const WorldShape& shape, vec3& lo, vec3& hi);

// Moves `p` out of the shape to `radius` from its surface; false when it was
// already that far away. `normal` is the direction it was pushed. A box pushes
// a point that `before` (where the point was relative to the shape's present
// pose, if given) had outside it back out through the face it came in by,
// else through its nearest face.
bool PushOut(const WorldShape& shape, float radius, vec3& p, vec3& normal, const vec3* before = nullptr);

// Every solid collider (no triggers) whose bounds meet the box [lo, hi] in
// world space, as obstacles in the space `worldToSolver` maps to.
void GatherObstacles(btCollisionWorld& world, vec3 lo, vec3 hi, const mat4& worldToSolver,
                     std::vector<RopeObstacle>& out);

}  // namespace pincut
