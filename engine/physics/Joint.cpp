/*
 * Ties a joint component's enabled state to its registration with the scene's PhysicsWorld, which
 * owns the record and constraint that the accessors here look through.
 */
#include "engine/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace pincut {

bool Joint::isJoined() const { return record_ && record_->constraint && record_->inWorld; }

btTypedConstraint* Joint::constraint() const { return isJoined() ? record_->constraint.get() : nullptr; }

vec3 Joint::worldAnchor() const {
  const Transform* t = transform();
  return t->TransformPoint(anchor);
}

void Joint::Fields(FieldVisitor& v) {
  Field(v, "connectedBody", connectedBody);
  Field(v, "anchor", anchor);
  Field(v, "breakForce", breakForce);
  Field(v, "enableCollision", enableCollision);
}

void Joint::OnEnable() {
  if (Scene* s = scene()) {
    // Enabling the joint again after a break clears the flag, so that it can be made afresh.
    broken_ = false;
    world_ = &s->System<PhysicsWorld>();
    world_->Add(this);
  }
}

void Joint::OnDisable() {
  // The world's destructor clears world_, so a joint that outlives it skips this.
  if (world_) world_->Remove(this);
  world_ = nullptr;
}

}  // namespace pincut
