#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

class btDiscreteDynamicsWorld;
class btDynamicsWorld;
class btCollisionObject;
class btRigidBody;
class btTransform;

namespace pincut {

class Collider;
class Joint;
class RigidBody;
class ContactTracker;
namespace detail {
struct BodyRecord;
struct ColliderRecord;
struct JointRecord;
}  // namespace detail

// Something that runs inside the physics step (the rope solvers): once before
// Bullet steps, and around each of Bullet's internal substeps.
class PhysicsStepListener {
 public:
  virtual ~PhysicsStepListener() = default;
  virtual void BeginStep(float /*stepSeconds*/, int /*ticks*/) {}
  virtual void PreTick(float /*tickSeconds*/) {}
  virtual void PostTick(float /*tickSeconds*/) {}
};

// The physics of one scene over Bullet; get it with scene.System<PhysicsWorld>().
//
// Each fixed step: transforms -> bodies (teleports, kinematic bodies, moved
// statics), Bullet steps in internal substeps (0.01 s at the game's 0.02 s step)
// with the listeners (ropes) and contact detection run per substep, dynamic poses
// -> transforms, then OnCollisionEnter / OnTriggerEnter to the components. The
// same calls in the same order give the same result.
class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  void FixedStep(Scene& scene, float stepSeconds) override;
  int Order() const override { return 100; }
  // A joint to the world holds its body at a world point: it moves with the origin.
  void OnOriginShift(Scene& scene, const glm::dvec3& by,
                     const std::function<bool(const Transform& root)>& moved) override;

  vec3 gravity() const { return gravity_; }
  void SetGravity(vec3 g);
  // Bullet's internal substeps per fixed step.
  int substeps() const { return substeps_; }
  void SetSubsteps(int n);
  int64_t stepCount() const { return stepCount_; }

  // Every collider touching or inside the sphere, each once, triggers included,
  // in the order the colliders joined the world.
  std::vector<Collider*> OverlapSphere(vec3 center, float radius);

  // Applies pending component changes and transform writes to Bullet. Steps and
  // queries do this first; callers rarely need to.
  void Sync();

  // A point within this distance of the other shape counts as touching (Bullet
  // keeps points up to a few centimetres apart).
  static constexpr float kTouchDistance = 0.005f;

  btDiscreteDynamicsWorld& bullet();

  // Registration, called by the components themselves.
  void Add(RigidBody* body);
  void Remove(RigidBody* body);
  void Add(Collider* collider);
  void Remove(Collider* collider);
  void ColliderChanged(Collider* collider);
  void BodyChanged(RigidBody* body);       // mass, drag, gravity
  void KinematicChanged(RigidBody* body);  // the flag flipped
  void Add(Joint* joint);
  void Remove(Joint* joint);
  void AddListener(PhysicsStepListener* listener);
  void RemoveListener(PhysicsStepListener* listener);

  // The body that a collider belongs to now (after Sync), or null.
  static RigidBody* OwnerOf(const Collider* collider);
  // The collider behind a shape of a collision object that Bullet reports
  // (`index`: the child of a compound shape).
  static detail::ColliderRecord* RecordOf(const btCollisionObject* object, int index);

 private:
  friend class ContactTracker;
  static void PreTickCallback(btDynamicsWorld* world, float tick);
  static void PostTickCallback(btDynamicsWorld* world, float tick);

  void RefreshOwners();
  void RebuildCollider(detail::ColliderRecord& rec);
  void RebuildBody(detail::BodyRecord& rec);
  void RemoveBodyFromWorld(detail::BodyRecord& rec);
  void AddBodyToWorld(detail::BodyRecord& rec);
  void RemoveObject(btCollisionObject* object);
  void AddObject(detail::ColliderRecord& rec);
  void WakeTouching(btCollisionObject* object);
  void ApplyBodyProps(detail::BodyRecord& rec);
  void SyncBodyFromTransform(detail::BodyRecord& rec);
  void PlaceTriggersOf(detail::BodyRecord& rec);
  void PlaceStatic(detail::ColliderRecord& rec);
  void WriteBack();
  void SyncJoints();
  void CaptureJointFrames(detail::JointRecord& rec);
  void MakeJoint(detail::JointRecord& rec);
  void DropJoint(detail::JointRecord& rec);
  void BreakJoints();

  struct Bullet;
  std::unique_ptr<Bullet> bt_;
  std::unique_ptr<ContactTracker> contacts_;
  vec3 gravity_{0, -9.81f, 0};
  int substeps_ = 2;
  int64_t stepCount_ = 0;
  uint32_t nextId_ = 1;
  bool ownersDirty_ = false;
  bool anyDirty_ = false;
  std::vector<std::unique_ptr<detail::BodyRecord>> bodies_;
  std::vector<std::unique_ptr<detail::ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<detail::JointRecord>> joints_;
  float tick_ = 0.01f;
  std::vector<PhysicsStepListener*> listeners_;  // each removes itself when it goes
};

}  // namespace pincut
