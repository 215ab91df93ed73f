/*
 * Property setters store their value and then tell the physics world, while velocities and forces
 * go straight to Bullet's body. Velocity reads and writes use that body once it exists and the
 * component's own fields before that. Force calls first make the world sync if the body is missing
 * or out of date, and do nothing on a kinematic body. OnEnable registers with the world of the
 * scene and OnDisable leaves it; outside that span a property setter only stores.
 */
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"

namespace pincut {
namespace {

// Bullet's body, built now if the world has not got round to it yet (a ball
// thrown in the frame it is created gets its impulse).
btRigidBody* LiveBody(PhysicsWorld* world, detail::BodyRecord* rec) {
  if (!world || !rec) return nullptr;
  // A dirty record is synced even if it has a body, so that a force acts on one with the pending
  // changes applied. The result can still be null, which callers must check.
  if (!rec->rb || rec->dirty) world->Sync();
  return rec->rb.get();
}

}  // namespace

void RigidBody::SetMass(float mass) {
  // Bullet takes a mass of zero to mean a static body, so zero and negative values become 0.0001.
  mass_ = std::max(mass, 1e-4f);
  if (world_) world_->BodyChanged(this);
}

void RigidBody::SetKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  // The flag flips before the call, so the world already sees the new state when it reacts.
  isKinematic_ = kinematic;
  if (world_) world_->KinematicChanged(this);
}

void RigidBody::SetUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  if (world_) world_->BodyChanged(this);
}

void RigidBody::SetDrag(float drag) {
  drag_ = std::max(0.0f, drag);
  if (world_) world_->BodyChanged(this);
}

void RigidBody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(0.0f, drag);
  if (world_) world_->BodyChanged(this);
}

btRigidBody* RigidBody::bulletBody() const { return record_ && record_->inWorld ? record_->rb.get() : nullptr; }

vec3 RigidBody::centerOfMassOffset() const { return record_ ? record_->com : vec3(0); }

vec3 RigidBody::velocity() const {
  if (record_ && record_->rb) return ToGlm(record_->rb->getLinearVelocity());
  return velocity_;
}

void RigidBody::SetVelocity(vec3 v) {
  if (isKinematic_) return;
  if (record_ && record_->rb) {
    record_->rb->setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, so without waking it the new velocity would have no
    // effect yet.
    record_->rb->activate(true);
  } else {
    velocity_ = v;
  }
}

vec3 RigidBody::angularVelocity() const {
  if (record_ && record_->rb) return ToGlm(record_->rb->getAngularVelocity());
  return angularVelocity_;
}

void RigidBody::SetAngularVelocity(vec3 w) {
  if (isKinematic_) return;
  if (record_ && record_->rb) {
    record_->rb->setAngularVelocity(ToBt(w));
    record_->rb->activate(true);
  } else {
    angularVelocity_ = w;
  }
}

vec3 RigidBody::worldCenterOfMass() const {
  // While the record is dirty Bullet's pose may be stale, so the centre is worked out from the
  // transform instead.
  if (record_ && record_->rb && !record_->dirty) return ToGlm(record_->rb->getCenterOfMassPosition());
  const Transform* t = transform();
  return t->position() + t->rotation() * centerOfMassOffset();
}

bool RigidBody::IsSleeping() const {
  // A body that Bullet has only marked as wanting to sleep still counts as awake.
  return record_ && record_->rb && record_->rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
  if (record_ && record_->rb && !isKinematic_) record_->rb->activate(true);
}

void RigidBody::AddForce(vec3 force, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody* rb = LiveBody(world_, record_);
  if (!rb) return;
  rb->activate(true);
  switch (mode) {
    case ForceMode::Force:
      rb->applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides by the mass again when it integrates: 3 m/s² on a 2 kg body goes in as 6 N.
      rb->applyCentralForce(ToBt(force * mass_));
      break;
    case ForceMode::Impulse:
      rb->applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      rb->setLinearVelocity(rb->getLinearVelocity() + ToBt(force));
      break;
  }
}

void RigidBody::AddForceAtPosition(vec3 force, vec3 position, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody* rb = LiveBody(world_, record_);
  if (!rb) return;
  rb->activate(true);
  // Bullet wants the lever arm from the centre of mass in world axes, not a world point.
  const btVector3 rel = ToBt(position) - rb->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      rb->applyForce(ToBt(force), rel);
      break;
    case ForceMode::Acceleration:
      rb->applyForce(ToBt(force * mass_), rel);
      break;
    case ForceMode::Impulse:
      rb->applyImpulse(ToBt(force), rel);
      break;
    case ForceMode::VelocityChange:
      // Unlike AddForce this cannot just add to the velocity, because an off-centre push must also
      // turn the body. Scaling by mass still gives a linear change equal to force.
      rb->applyImpulse(ToBt(force * mass_), rel);
      break;
  }
}

void RigidBody::AddExplosionForce(float force, vec3 center, float radius, float upwardsModifier, ForceMode mode) {
  if (isKinematic_) return;
  btRigidBody* rb = LiveBody(world_, record_);
  if (!rb) return;
  const vec3 com = ToGlm(rb->getCenterOfMassPosition());
  // The nearest point of the body's colliders; its centre of mass when the
  // explosion is inside it or it has no collider.
  vec3 point = com;
  float best = std::numeric_limits<float>::max();
  bool inside = false;
  for (detail::ColliderRecord* c : record_->solids) {
    bool in = false;
    const vec3 p = c->collider->worldShape().ClosestPoint(center, &in);
    if (in) {
      inside = true;
      break;
    }
    const float d = glm::length(p - center);
    if (d < best) {
      best = d;
      point = p;
    }
  }
  if (inside || record_->solids.empty()) point = com;
  const float distance = glm::length(point - center);
  if (radius > 0 && distance > radius) return;
  // Falls off linearly: force 100 with radius 5 gives 60 at distance 2.
  const float strength = radius > 0 ? force * (1.0f - distance / radius) : force;
  // Only the direction uses the lowered centre; distance and strength are already fixed. With the
  // centre at the origin, a modifier of 1 and a point at (1, 0, 0), the push goes along (1, 1, 0),
  // half of it upwards.
  const vec3 from = center - vec3(0, upwardsModifier, 0);
  const vec3 away = point - from;
  const float length = glm::length(away);
  // With the point on the lowered centre there is no direction, and the division below would yield
  // invalid numbers.
  if (length < 1e-6f || strength == 0) return;
  AddForceAtPosition(away / length * strength, point, mode);
}

void RigidBody::Fields(FieldVisitor& v) {
  Field(v, "mass", mass_);
  Field(v, "isKinematic", isKinematic_);
  Field(v, "useGravity", useGravity_);
  Field(v, "drag", drag_);
  Field(v, "angularDrag", angularDrag_);
}

void RigidBody::OnEnable() {
  if (Scene* s = scene()) {
    // Repeats the floor of SetMass for a mass_ that was set some other way, before the world takes
    // the body.
    mass_ = std::max(mass_, 1e-4f);
    world_ = &s->System<PhysicsWorld>();
    world_->Add(this);
  }
}

void RigidBody::OnDisable() {
  if (world_) world_->Remove(this);
  world_ = nullptr;
}

}  // namespace pincut
