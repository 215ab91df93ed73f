#pragma once
// Small scenes for the physics and rope tests: a scene, a few ways to put
// bodies and colliders in it, and a component that records callbacks.
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace pincut::testkit {

constexpr float kStep = 0.02f;
constexpr float kTick = 0.01f;
constexpr float kG = 9.81f;

// Height lost by a body falling from rest after `steps` fixed steps, as Bullet
// integrates it (semi-implicit Euler in 0.01 s ticks).
inline float DiscreteDrop(int steps, float v0 = 0) {
  const int n = steps * 2;
  return kG * kTick * kTick * float(n) * float(n + 1) / 2.0f - v0 * kTick * float(n);
}

struct Recorder : Component {
  std::vector<Collision> hits;
  std::vector<Collider*> triggers;
  void OnCollisionEnter(const Collision& c) override { hits.push_back(c); }
  void OnTriggerEnter(Collider* c) override { triggers.push_back(c); }
};

class PhysicsScene {
 public:
  Scene scene;

  PhysicsScene() { scene.MakeActive(); }
  PhysicsWorld& world() { return scene.System<PhysicsWorld>(); }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) scene.Tick(kStep);
  }

  SceneObject* Object(const char* name, vec3 position, Transform* parent = nullptr) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->transform()->SetPosition(position);
    return o;
  }
  SceneObject* Ball(vec3 position, float radius = 0.5f, float mass = 1, Transform* parent = nullptr) {
    SceneObject* o = Object("Ball", position, parent);
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    o->AddComponent<RigidBody>()->SetMass(mass);
    return o;
  }
  SceneObject* StaticBox(vec3 position, vec3 size, Transform* parent = nullptr) {
    SceneObject* o = Object("Static", position, parent);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }
  // Top face at y = 0.
  SceneObject* Ground() { return StaticBox(vec3(0, -0.5f, 0), vec3(100, 1, 100)); }
  SceneObject* BodyBox(vec3 position, vec3 size, float mass = 1, bool kinematic = false) {
    SceneObject* o = Object("Box", position);
    o->AddComponent<BoxCollider>()->SetSize(size);
    RigidBody* b = o->AddComponent<RigidBody>();
    b->SetMass(mass);
    b->SetKinematic(kinematic);
    return o;
  }
};

inline RigidBody* Body(SceneObject* o) { return o->GetComponent<RigidBody>(); }
inline vec3 Pos(SceneObject* o) { return o->transform()->position(); }

}  // namespace pincut::testkit
