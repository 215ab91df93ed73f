#include <gtest/gtest.h>

#include <memory>

#include "tests/engine/rope/RopeTestKit.h"

namespace pincut {
namespace {
using namespace testkit;

// A small level: pins of two boxes each on the ground, a ball swinging on a
// rope that is cut halfway through, and a second ball dropped on the pins.
struct Level {
  PhysicsScene s;
  Hang hang;
  std::vector<SceneObject*> bodies;

  Level() {
    s.Ground();
    hang = MakeHang(s);
    bodies.push_back(hang.ball);
    for (int i = 0; i < 5; ++i) {
      SceneObject* pin = s.Object("Pin", vec3(2.0f + 0.9f * float(i), 0.4f, 0));
      pin->AddComponent<RigidBody>();
      pin->AddComponent<BoxCollider>()->SetSize(vec3(0.4f, 0.8f, 0.4f));
      SceneObject* head = s.Object("Head", vec3(2.0f + 0.9f * float(i), 1.0f, 0), pin->transform());
      head->AddComponent<SphereCollider>()->SetRadius(0.25f);
      bodies.push_back(pin);
    }
    bodies.push_back(s.Ball(vec3(4, 6, 0.2f), 0.5f, 3));
  }
  void Step(int step) {
    if (step == 20) Body(hang.ball)->SetVelocity(vec3(6, 0, 0));
    if (step == 250) {
      hang.rope->Tear(15);
      hang.rope->RemoveElements(15, 5);
      hang.rope->RebuildConstraintsFromElements();
    }
    s.Step(1);
  }
};

TEST(Determinism, TwoFreshWorldsGiveIdenticalPoses) {
  auto a = std::make_unique<Level>();
  auto b = std::make_unique<Level>();
  for (int step = 0; step < 500; ++step) {
    // Interleaved, so that nothing shared between worlds can hide.
    a->Step(step);
    b->Step(step);
  }
  bool moved = false;
  for (size_t i = 0; i < a->bodies.size(); ++i) {
    SCOPED_TRACE(i);
    const Transform* ta = a->bodies[i]->transform();
    const Transform* tb = b->bodies[i]->transform();
    EXPECT_EQ(ta->position(), tb->position());
    EXPECT_EQ(ta->rotation(), tb->rotation());
    moved |= glm::distance(ta->position(), vec3(0)) > 0 && ta->rotation() != quat(1, 0, 0, 0);
  }
  EXPECT_TRUE(moved);  // the scene did something worth comparing
  EXPECT_EQ(a->hang.solver->positions(), b->hang.solver->positions());
}

}  // namespace
}  // namespace pincut
