#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;

namespace pincut {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
}

enum class ForceMode : int32_t {
  Force,           // newtons, spread over the next physics step
  Impulse,         // newton-seconds, now
  VelocityChange,  // metres per second, now, whatever the mass
  Acceleration,    // metres per second squared over the next step, whatever the mass
};

}  // namespace pincut

PINCUT_ENUM_NAMES(pincut::ForceMode, {0, "Force"}, {1, "Impulse"}, {2, "VelocityChange"}, {3, "Acceleration"});

namespace pincut {

// A body simulated by the physics world. Its shape is the compound of the
// colliders on its object and on descendants that have no body of their own;
// its centre of mass is their volume-weighted centre.
//
// A dynamic body writes its pose to its transform after every step; writing
// that transform (or moving an ancestor) teleports it and keeps its velocity.
// A kinematic body follows its transform and is moved by nothing else.
class RigidBody : public Component {
 public:
  float mass() const { return mass_; }
  void SetMass(float mass);
  bool isKinematic() const { return isKinematic_; }
  // Both ways at run time. Turning it off leaves the body where it is, at rest.
  void SetKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  vec3 velocity() const;
  // Ignored by a kinematic body.
  void SetVelocity(vec3 v);
  // Radians per second.
  vec3 angularVelocity() const;
  void SetAngularVelocity(vec3 w);

  vec3 worldCenterOfMass() const;
  bool IsSleeping() const;
  void WakeUp();

  void AddForce(vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(vec3 force, vec3 position, ForceMode mode = ForceMode::Force);
  // Pushes the body away from `center`, applied at the point of its colliders
  // nearest to the centre (the centre of mass when the centre is inside it), so
  // it also spins the body. Strength force * (1 - d / radius) at distance d up to
  // the radius, none beyond; radius 0 means full strength at any distance.
  // upwardsModifier lowers the apparent centre for the direction only.
  void AddExplosionForce(float force, vec3 center, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // Bullet's body while this one is in the world (null otherwise).
  btRigidBody* bulletBody() const;
  // Centre of mass relative to the object's position, in the object's rotated
  // (unscaled) frame.
  vec3 centerOfMassOffset() const;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  // Held while the body is out of the world.
  vec3 velocity_{0};
  vec3 angularVelocity_{0};

  PhysicsWorld* world_ = nullptr;
  detail::BodyRecord* record_ = nullptr;
};

}  // namespace pincut
