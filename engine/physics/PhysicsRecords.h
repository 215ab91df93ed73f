#pragma once
// What the physics world keeps per component. Internal to engine/physics and
// engine/rope; the game never sees these.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace pincut {
class Collider;
class RigidBody;
}  // namespace pincut

namespace pincut::detail {

struct BodyRecord;

enum class ObjectKind : uint8_t { Dynamic, Kinematic, Static };

// The user pointer of every collision object we put in Bullet's world; the pair
// filter reads it to decide which pairs Bullet should consider at all.
struct ObjectTag {
  ObjectKind kind = ObjectKind::Static;
  bool isTrigger = false;
  uint32_t ownerBody = 0;  // id of the body it belongs to, 0 for none
};

struct ColliderRecord {
  Collider* collider = nullptr;  // unregisters itself before it goes
  uint32_t id = 0;               // unique per registration; contact pairs are keyed by it
  BodyRecord* owner = nullptr;   // null: static
  bool dirty = true;

  // Scaled shape (its user pointer is this record, so contacts can name the collider).
  std::unique_ptr<btCollisionShape> shape;
  vec3 shapeScale{1};
  // Pose of the collider centre relative to its object's transform frame; for a
  // collider of a body, relative to the body's centre-of-mass frame.
  btTransform offset = btTransform::getIdentity();
  // Own world object: static solids (a fixed body) and every trigger.
  std::unique_ptr<btCollisionObject> object;
  ObjectTag tag;
  uint64_t version = ~uint64_t(0);  // collider transform version at the last sync
};

struct BodyRecord {
  RigidBody* body = nullptr;  // unregisters itself before it goes
  uint32_t id = 0;
  bool dirty = true;

  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;  // used unless one centred solid collider
  std::vector<ColliderRecord*> solids;
  std::vector<ColliderRecord*> triggers;
  ObjectTag tag;
  vec3 com{0};  // centre of mass in the object's rotated, unscaled frame
  vec3 scale{1};
  bool inWorld = false;
  uint64_t version = ~uint64_t(0);
};

}  // namespace pincut::detail
