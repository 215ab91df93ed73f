#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace pincut {

class SceneObject;
class Collider;
class RigidBody;

// One point where two colliders touch, in world space. `normal` points from the
// other collider towards the one receiving the callback.
struct ContactPoint {
  vec3 point{0};
  vec3 normal{0};
};

// What OnCollisionEnter hands to one side of a pair: a description of the other
// side. `gameObject` is the other body's object when the other collider has a
// body, else the other collider's object; `collider` is the collider that was
// touched (it may sit on a child of `rigidbody`). The pointers are valid during
// the callback only: keep a Ref to hold on to any of them.
struct Collision {
  SceneObject* gameObject = nullptr;
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;
  std::vector<ContactPoint> contacts;
};

}  // namespace pincut
