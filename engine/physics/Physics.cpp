/*
 * Passes static calls on to the physics world of the active scene, and registers the physics and
 * rope component types under the names given here. No state is kept, so results follow whichever
 * scene is active at the call.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"

namespace pincut {

// Without an active scene, or when it has no physics world, the result is empty.
std::vector<Collider*> Physics::OverlapSphere(vec3 center, float radius) {
  Scene* scene = Scene::Active();
  PhysicsWorld* world = scene ? scene->FindSystem<PhysicsWorld>() : nullptr;
  return world ? world->OverlapSphere(center, radius) : std::vector<Collider*>{};
}

vec3 Physics::gravity() {
  Scene* scene = Scene::Active();
  return scene ? scene->System<PhysicsWorld>().gravity() : vec3(0, -9.81f, 0);
}

// Without an active scene the value is dropped, and gravity() goes on answering 9.81 downwards.
void Physics::SetGravity(vec3 g) {
  if (Scene* scene = Scene::Active()) scene->System<PhysicsWorld>().SetGravity(g);
}

void RegisterPhysicsTypes() {
  TypeRegistry::Register<RigidBody>("RigidBody");
  TypeRegistry::RegisterAbstract<Collider>("Collider");
  TypeRegistry::Register<SphereCollider>("SphereCollider");
  TypeRegistry::Register<BoxCollider>("BoxCollider");
  TypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
  TypeRegistry::Register<CylinderCollider>("CylinderCollider");
  // Joint has a pure virtual MakeConstraint and cannot be constructed, hence the abstract
  // registration.
  TypeRegistry::RegisterAbstract<Joint>("Joint");
  TypeRegistry::Register<HingeJoint>("HingeJoint");
  TypeRegistry::Register<FixedJoint>("FixedJoint");
  TypeRegistry::Register<RopeSolver>("RopeSolver");
  TypeRegistry::Register<Rope>("Rope");
}

}  // namespace pincut
