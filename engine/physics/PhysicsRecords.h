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
class Joint;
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
  // Counts the changes that joints on this body must be remade for (shape,
  // centre of mass, dynamic or kinematic).
  uint32_t generation = 0;
};

struct JointRecord {
  Joint* joint = nullptr;  // unregisters itself before it goes
  bool named = false;      // a connected body was seen; false: joined to the world
  bool warned = false;     // bad content was reported
  // The joint frame in each side's object frame (position and rotation, no
  // scale), fixed when the bodies were first joined.
  bool framesValid = false;
  btTransform objectFrameA = btTransform::getIdentity();
  btTransform objectFrameB = btTransform::getIdentity();

  std::unique_ptr<btTypedConstraint> constraint;
  bool inWorld = false;
  BodyRecord* a = nullptr;
  BodyRecord* b = nullptr;  // null: the world
  uint32_t generationA = 0, generationB = 0;
  uint64_t versionA = 0, versionB = 0;  // transform versions, to wake a side a kinematic one moved
};

}  // namespace pincut::detail
