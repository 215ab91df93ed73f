#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace pincut {

class Collider;

// Queries and settings of the active scene's physics world.
class Physics {
 public:
  // Every collider touching or inside the sphere, each once, triggers included;
  // colliders of inactive objects and disabled colliders are not in the world.
  static std::vector<Collider*> OverlapSphere(vec3 center, float radius);
  static vec3 gravity();
  static void SetGravity(vec3 g);
};

// Registers RigidBody, the colliders, the joints, RopeSolver and Rope for content files.
void RegisterPhysicsTypes();

}  // namespace pincut
