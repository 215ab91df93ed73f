#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class btRigidBody;
class btTransform;
class btMatrix3x3;
class btTypedConstraint;

namespace pincut {

class PhysicsWorld;
class RigidBody;
namespace detail {
struct JointRecord;
}

// Base of the joints. A joint sits on an object with a RigidBody and joins that
// body to `connectedBody`, or to the world when none is given. The joint is made
// when both sides are in the world and at least one of them is dynamic, at the
// poses they have then: that relation is what it holds from there on, through
// kinematic and dynamic switches and shape changes. It goes when either body
// leaves the world (disabled, deactivated, destroyed) and comes back at the
// bodies' poses of that moment when both return. A joint whose connected body is
// destroyed stays gone. The fields are read when the joint is made.
class Joint : public Component {
 public:
  Ref<RigidBody> connectedBody;  // empty: the world
  vec3 anchor{0};                // in this object's local space (scaled with it)
  // Newtons along any one of the joint's locks; beyond it the joint breaks: it is
  // removed and this component disabled. 0 never breaks.
  float breakForce = 0;
  bool enableCollision = false;  // between the two joined bodies

  bool isBroken() const { return broken_; }
  // Whether Bullet holds this joint right now.
  bool isJoined() const;
  // The anchor in world space as the bodies stand now.
  vec3 worldAnchor() const;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The orientation of the joint's frame in this object's space (a hinge turns
  // about the frame's z).
  virtual quat FrameRotation() const { return quat(1, 0, 0, 0); }
  // The constraint between a and b with the joint's frame given in each body's
  // centre-of-mass frame.
  virtual std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                            const btTransform& frameB) = 0;
  // Called once the constraint is in the world; `tick` is Bullet's substep.
  virtual void Configure(btTypedConstraint& /*constraint*/, float /*tick*/) {}
  btTypedConstraint* constraint() const;

 private:
  friend class PhysicsWorld;
  bool broken_ = false;
  PhysicsWorld* world_ = nullptr;
  detail::JointRecord* record_ = nullptr;
};

}  // namespace pincut
