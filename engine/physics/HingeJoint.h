#pragma once
#include "engine/physics/Joint.h"

namespace pincut {

// Degrees, measured from the pose the joint was made at.
struct JointLimits {
  float min = 0;
  float max = 0;
  void Fields(FieldVisitor& v);
};

struct JointMotor {
  float targetVelocity = 0;  // degrees per second
  float force = 0;           // the most torque it may use, newton-metres
  void Fields(FieldVisitor& v);
};

// Lets the body turn about one axis through the anchor (a wheel, a door, a
// plank on a nail).
class HingeJoint : public Joint {
 public:
  vec3 axis{1, 0, 0};  // in this object's local space
  bool useLimits = false;
  JointLimits limits;
  bool useMotor = false;
  JointMotor motor;

  // Degrees turned since the joint was made, 0 while it is not held.
  float angle() const;

  void Fields(FieldVisitor& v) override;

 protected:
  quat FrameRotation() const override;
  std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                    const btTransform& frameB) override;
  void Configure(btTypedConstraint& constraint, float tick) override;
};

}  // namespace pincut
