/*
 * Builds a Bullet hinge that turns about the z of a joint frame derived from the authored axis.
 * Limits and motor speed are authored in degrees and become radians in Configure, which the
 * physics world calls after MakeConstraint; angle() converts the other way.
 */
#include "engine/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/physics/BulletConvert.h"

namespace pincut {
namespace {
constexpr float kDegrees = 57.29577951308232f;
}

void JointLimits::Fields(FieldVisitor& v) {
  Field(v, "min", min);
  Field(v, "max", max);
}

void JointMotor::Fields(FieldVisitor& v) {
  Field(v, "targetVelocity", targetVelocity);
  Field(v, "force", force);
}

float HingeJoint::angle() const {
  auto* hinge = static_cast<btHingeConstraint*>(constraint());
  return hinge ? float(hinge->getHingeAngle()) * kDegrees : 0.0f;
}

void HingeJoint::Fields(FieldVisitor& v) {
  Joint::Fields(v);
  Field(v, "axis", axis);
  Field(v, "useLimits", useLimits);
  Field(v, "limits", limits);
  Field(v, "useMotor", useMotor);
  Field(v, "motor", motor);
}

quat HingeJoint::FrameRotation() const {
  // Bullet turns a hinge about its frame's z; any two axes square to it do.
  const float length = glm::length(axis);
  // A zero or non-finite axis falls back to x, as dividing by its length would put NaN into the
  // frame.
  const btVector3 z = length > 1e-6f && std::isfinite(length) ? ToBt(axis / length) : btVector3(1, 0, 0);
  btVector3 x, y;
  btPlaneSpace1(z, x, y);
  // The matrix is filled row by row, so x, y and z become its columns and the rotation carries
  // local z onto the axis.
  const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  btQuaternion q;
  basis.getRotation(q);
  return ToGlm(q);
}

std::unique_ptr<btTypedConstraint> HingeJoint::MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                              const btTransform& frameB) {
  return std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
}

void HingeJoint::Configure(btTypedConstraint& constraint, float tick) {
  auto& hinge = static_cast<btHingeConstraint&>(constraint);
  if (useLimits) {
    // Swapped limits are sorted: min 90 and max -45 give about -0.785 to 1.571 radians.
    const float low = std::min(limits.min, limits.max) / kDegrees;
    const float high = std::max(limits.min, limits.max) / kDegrees;
    hinge.setLimit(low, high);
  }
  // Bullet takes an impulse per substep: 6 N·m at a tick of 0.01 s becomes 0.06.
  if (useMotor) hinge.enableAngularMotor(true, motor.targetVelocity / kDegrees, std::max(0.0f, motor.force) * tick);
}

}  // namespace pincut
