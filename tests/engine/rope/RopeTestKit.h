#pragma once
// The game's hanging ball: a level root with a rope solver, a hook, and a ball
// of mass 10 at scale 1.1 (collider radius 1) on a rope.
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"
#include "tests/engine/physics/PhysicsTestKit.h"

namespace pincut::testkit {

struct Hang {
  SceneObject* level = nullptr;
  RopeSolver* solver = nullptr;
  SceneObject* hook = nullptr;
  SceneObject* ball = nullptr;
  Rope* rope = nullptr;

  float Stretch() const { return rope->CurrentLength() / rope->restLength() - 1.0f; }
};

inline SceneObject* GameBall(PhysicsScene& s, vec3 position, Transform* parent) {
  SceneObject* ball = s.Object("Ball", position, parent);
  ball->transform()->SetLocalScale(vec3(1.1f));
  ball->AddComponent<SphereCollider>()->SetRadius(1);
  ball->AddComponent<RigidBody>()->SetMass(10);
  return ball;
}

// A rope from `from` to `to` (level space) built the way a template builds it:
// configured while inactive, then activated.
inline Rope* MakeRope(PhysicsScene& s, Transform* parent, vec3 from, vec3 to, int elements,
                      std::vector<RopeAttachment> attachments) {
  SceneObject* o = s.scene.CreateObject("Rope", parent);
  o->SetActive(false);
  Rope* rope = o->AddComponent<Rope>();
  rope->particleCount = elements + 1;
  rope->start = from;
  rope->end = to;
  rope->attachments = std::move(attachments);
  o->SetActive(true);
  return rope;
}

inline Hang MakeHang(PhysicsScene& s, vec3 levelAt = vec3(0), float length = 4, int elements = 20) {
  Hang h;
  h.level = s.Object("Level", levelAt);
  h.solver = h.level->AddComponent<RopeSolver>();
  const vec3 top(0, 10, 0);
  h.hook = s.Object("Hook", levelAt + top, h.level->transform());
  const vec3 bottom = top - vec3(0, length, 0);
  h.ball = GameBall(s, levelAt + bottom - vec3(0, 1.1f, 0), h.level->transform());
  h.rope = MakeRope(s, h.level->transform(), top, bottom, elements,
                    {{0, h.hook->transform(), RopeAttachmentType::Fixed},
                     {-1, h.ball->transform(), RopeAttachmentType::Dynamic}});
  return h;
}

}  // namespace pincut::testkit
