#pragma once
// Bullet shapes and mass properties from our colliders. Internal to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRecords.h"

namespace pincut {

class Transform;

// A Bullet shape of the scaled collider (its centre at the shape's origin).
std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& scaled);

// Pose of a collider's centre relative to `frame` (an object's position and
// rotation, without its scale).
btTransform OffsetIn(const Transform* frame, const Collider* collider, const WorldShape& scaled);

// Diagonal inertia of a body made of `solids` (offsets relative to the centre of
// mass), each taking mass in proportion to its volume.
btVector3 CompoundInertia(const std::vector<detail::ColliderRecord*>& solids, float mass);

}  // namespace pincut
