#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestKit.h"

namespace pincut {
namespace {
using namespace testkit;

// Who hears about a pair, how often, and what they are told. Each row builds a
// pair and lets it touch for a second (long enough that a repeated callback
// would show).
struct Pair {
  SceneObject* a = nullptr;  // the moving side
  SceneObject* b = nullptr;
  SceneObject* bBody = nullptr;  // b's body object when b is a child collider
};

struct CallbackRow {
  const char* name;
  std::function<Pair(PhysicsScene&)> build;
  bool collides;   // OnCollisionEnter, once each
  bool triggers;   // OnTriggerEnter, once each
};

void PrintTo(const CallbackRow& row, std::ostream* os) { *os << row.name; }

class Callbacks : public ::testing::TestWithParam<CallbackRow> {};

TEST_P(Callbacks, ReachTheRightComponentsOnce) {
  const CallbackRow& row = GetParam();
  PhysicsScene s;
  Pair p = row.build(s);
  auto* logA = p.a->AddComponent<Recorder>();
  auto* logB = p.b->AddComponent<Recorder>();
  Recorder* logBody = p.bBody ? p.bBody->AddComponent<Recorder>() : nullptr;
  s.Step(50);

  Collider* colA = p.a->GetComponent<Collider>();
  Collider* colB = p.b->GetComponent<Collider>();
  RigidBody* bodyA = colA->attachedRigidbody();
  RigidBody* bodyB = colB->attachedRigidbody();
  const size_t collisions = row.collides ? 1 : 0;
  const size_t triggers = row.triggers ? 1 : 0;
  ASSERT_EQ(logA->hits.size(), collisions);
  ASSERT_EQ(logB->hits.size(), collisions);
  ASSERT_EQ(logA->triggers.size(), triggers);
  ASSERT_EQ(logB->triggers.size(), triggers);
  if (logBody) {
    EXPECT_EQ(logBody->hits.size(), collisions);
    EXPECT_EQ(logBody->triggers.size(), triggers);
  }
  if (row.triggers) {
    EXPECT_EQ(logA->triggers[0], colB);
    EXPECT_EQ(logB->triggers[0], colA);
  }
  if (!row.collides) return;
  // A hears about B: B's body object when it has a body, its collider (maybe a child).
  const Collision& toA = logA->hits[0];
  EXPECT_EQ(toA.gameObject, bodyB ? bodyB->gameObject() : p.b);
  EXPECT_EQ(toA.collider, colB);
  EXPECT_EQ(toA.rigidbody, bodyB);
  const Collision& toB = logB->hits[0];
  EXPECT_EQ(toB.gameObject, bodyA ? bodyA->gameObject() : p.a);
  EXPECT_EQ(toB.collider, colA);
  EXPECT_EQ(toB.rigidbody, bodyA);
  if (logBody) {
    EXPECT_EQ(logBody->hits[0].collider, colA);
  }
  // A falls onto B from above: the contact is on B's top, its normal points up at A.
  ASSERT_FALSE(toA.contacts.empty());
  EXPECT_NEAR(toA.contacts[0].point.y, 0, 0.05f);
  EXPECT_GT(toA.contacts[0].normal.y, 0.99f);
  EXPECT_LT(toB.contacts[0].normal.y, -0.99f);
}

SceneObject* KinematicBox(PhysicsScene& s, vec3 at) { return s.BodyBox(at, vec3(4, 1, 4), 1, true); }

const CallbackRow kCallbackRows[] = {
    {"DynamicOnStatic", [](PhysicsScene& s) { return Pair{s.Ball(vec3(0, 1, 0)), s.Ground()}; }, true, false},
    {"DynamicOnKinematic",
     [](PhysicsScene& s) { return Pair{s.Ball(vec3(0, 1, 0)), KinematicBox(s, vec3(0, -0.5f, 0))}; }, true, false},
    {"KinematicInStatic", [](PhysicsScene& s) { return Pair{KinematicBox(s, vec3(0, 0.4f, 0)), s.Ground()}; },
     false, false},
    {"KinematicInKinematic",
     [](PhysicsScene& s) {
       return Pair{KinematicBox(s, vec3(0, 0.4f, 0)), KinematicBox(s, vec3(0, -0.5f, 0))};
     },
     false, false},
    {"DynamicThroughStaticTrigger",
     [](PhysicsScene& s) {
       SceneObject* trigger = s.StaticBox(vec3(0, -2, 0), vec3(4, 4, 4));
       trigger->GetComponent<Collider>()->SetTrigger(true);
       return Pair{s.Ball(vec3(0, 1, 0)), trigger};
     },
     false, true},
    {"KinematicTriggerOverStatic",
     [](PhysicsScene& s) {
       SceneObject* sensor = KinematicBox(s, vec3(0, 0.4f, 0));
       sensor->GetComponent<Collider>()->SetTrigger(true);
       return Pair{sensor, s.Ground()};
     },
     false, true},
    {"StaticTriggerOverStatic",
     [](PhysicsScene& s) {
       SceneObject* sensor = s.StaticBox(vec3(0, 0.4f, 0), vec3(1, 1, 1));
       sensor->GetComponent<Collider>()->SetTrigger(true);
       return Pair{sensor, s.Ground()};
     },
     false, false},
    {"TriggerRidingADynamicBody",
     [](PhysicsScene& s) {
       // The solid ball stops short of the ground; its larger trigger reaches it.
       SceneObject* ball = s.Ball(vec3(0, 1.6f, 0));
       Body(ball)->SetUseGravity(false);
       Body(ball)->SetVelocity(vec3(0, -1, 0));
       SceneObject* sense = s.Object("Sense", vec3(0, 1.6f, 0), ball->transform());
       auto* trigger = sense->AddComponent<SphereCollider>();
       trigger->SetRadius(1);
       trigger->SetTrigger(true);
       return Pair{sense, s.Ground(), nullptr};
     },
     false, true},
    {"DynamicOnChildColliderOfABody",
     [](PhysicsScene& s) {
       SceneObject* pin = s.Object("Pin", vec3(0, -0.5f, 0));
       pin->AddComponent<RigidBody>()->SetKinematic(true);
       SceneObject* part = s.Object("Part", vec3(0, -0.5f, 0), pin->transform());
       part->AddComponent<BoxCollider>()->SetSize(vec3(4, 1, 4));
       return Pair{s.Ball(vec3(0, 1, 0)), part, pin};
     },
     true, false},
};

INSTANTIATE_TEST_SUITE_P(Rows, Callbacks, ::testing::ValuesIn(kCallbackRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Contacts, SeparatingAndTouchingAgainIsANewCollision) {
  PhysicsScene s;
  auto* log = s.Ground()->AddComponent<Recorder>();
  SceneObject* ball = s.Ball(vec3(0, 0.5f, 0));
  s.Step(5);
  ASSERT_EQ(log->hits.size(), 1u);
  Body(ball)->AddForce(vec3(0, 6, 0), ForceMode::VelocityChange);
  s.Step(100);
  EXPECT_EQ(log->hits.size(), 2u);
}

TEST(Contacts, HitsInsideASubstepAreSeen) {
  // A fast ball grazes the edge of a thin plate: it overlaps it at the start of
  // the step and is past it before the step ends.
  PhysicsScene s;
  SceneObject* plate = s.StaticBox(vec3(0, 0, 0), vec3(0.2f, 0.2f, 4));
  auto* log = plate->AddComponent<Recorder>();
  SceneObject* ball = s.Ball(vec3(-0.1f, 0.58f, 0));
  Body(ball)->SetUseGravity(false);
  Body(ball)->SetVelocity(vec3(50, 0, 0));
  s.Step(1);
  EXPECT_EQ(log->hits.size(), 1u);
  s.Step(5);
  EXPECT_EQ(log->hits.size(), 1u);
  EXPECT_GT(Pos(ball).x, 1.0f);
}

struct Throws : Component {
  int calls = 0;
  void OnCollisionEnter(const Collision&) override {
    ++calls;
    throw std::runtime_error("handler failed");
  }
};

TEST(Contacts, AThrowingHandlerCostsOnlyItsOwnCall) {
  PhysicsScene s;
  LogCapture capture;
  SceneObject* ground = s.Ground();
  auto* thrower = ground->AddComponent<Throws>();
  auto* log = ground->AddComponent<Recorder>();
  SceneObject* ball = s.Ball(vec3(0, 1, 0));
  s.Step(60);
  EXPECT_EQ(thrower->calls, 1);
  EXPECT_EQ(log->hits.size(), 1u);
  EXPECT_NEAR(Pos(ball).y, 0.5f, 0.02f);
  EXPECT_TRUE(capture.Contains(LogChannel::Error, "handler failed"));
}

struct DeactivateOther : Component {
  Ref<SceneObject> other;
  void OnCollisionEnter(const Collision& c) override {
    if (SceneObject* o = other) o->SetActive(false);
    (void)c;
  }
};

TEST(Contacts, AHandlerMayDeactivateWhatItHit) {
  PhysicsScene s;
  SceneObject* ground = s.Ground();
  SceneObject* ball = s.Ball(vec3(0, 1, 0));
  auto* hit = ground->AddComponent<DeactivateOther>();
  hit->other = ball;
  s.Step(40);
  EXPECT_FALSE(ball->activeInHierarchy());
  // Out of the world at once: the ground has nothing on it.
  EXPECT_EQ(s.world().OverlapSphere(vec3(0, 0.5f, 0), 0.3f).size(), 0u);
}

}  // namespace
}  // namespace pincut
