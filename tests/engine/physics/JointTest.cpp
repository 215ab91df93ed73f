/*
 * Steps small scenes of jointed bodies and checks where they end up, for hinges and fixed joints
 * tied to the world or to another body. Most cases are lambdas in a table; the fixture hands each
 * one a fresh scene, and the lambda builds, steps and checks. Bodies are placed before the joint
 * is added, because the joint is expected to hold the pose they were placed in. Fifty steps make
 * one second, and the bounds on falls and turns follow from that. Two separate tests cover a car
 * on hinged wheels and the errors logged for joints that cannot form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestKit.h"

namespace pincut {
namespace {
using namespace testkit;

constexpr float kDeg = 3.14159265f / 180.0f;

// A 2 x 0.2 x 0.2 plank whose left end is hinged about z at `pivot`.
struct Plank {
  SceneObject* object;
  HingeJoint* hinge;
  // The hinge point as built, in world coordinates. It is a plain copy, so a test that shifts the
  // origin has to shift it too.
  vec3 pivot;
  // Half the plank's length from its centre, read from the current transform, so it stays 2 units
  // from the pivot for as long as the hinge holds.
  vec3 FarEnd() const { return object->transform()->TransformPoint(vec3(1, 0, 0)); }
};

Plank HingedPlank(PhysicsScene& s, vec3 pivot, RigidBody* to = nullptr, bool kinematic = false) {
  // The centre sits 1 unit right of the pivot, so the local anchor (-1, 0, 0) lands on it: for
  // pivot (0, 5, 0) the centre is (1, 5, 0) and the far end (2, 5, 0).
  SceneObject* plank = s.BodyBox(pivot + vec3(1, 0, 0), vec3(2, 0.2f, 0.2f), 1, kinematic);
  auto* hinge = plank->AddComponent<HingeJoint>();
  hinge->anchor = vec3(-1, 0, 0);
  hinge->axis = vec3(0, 0, 1);
  // With `to` left null the hinge is tied to the world instead of to a body.
  hinge->connectedBody = Ref<RigidBody>(to);
  return {plank, hinge, pivot};
}

// Callers unpack this with structured bindings, so the order of the members matters.
struct Glued {
  SceneObject* anchor;
  SceneObject* ball;
  FixedJoint* joint;
};

// A ball held beside a kinematic box, already joined.
Glued BallGluedToAFrozenBox(PhysicsScene& s) {
  SceneObject* anchor = s.BodyBox(vec3(0, 5, 0), vec3(1, 1, 1), 1, true);
  SceneObject* ball = s.Ball(vec3(2, 5, 0));
  auto* joint = ball->AddComponent<FixedJoint>();
  joint->connectedBody = Ref<RigidBody>(Body(anchor));
  // Lets the joint form before the caller destroys or disables a side; the ball has not dropped by
  // then because the joint carries it.
  s.Step(10);
  return {anchor, ball, joint};
}

struct JointRow {
  const char* name;
  // Returns void because the ASSERT macros need that; a failed ASSERT leaves only the lambda.
  std::function<void(PhysicsScene&)> run;
};

// GoogleTest finds this by argument lookup and prints the row's name in place of its raw bytes.
void PrintTo(const JointRow& row, std::ostream* os) { *os << row.name; }

class Joints : public ::testing::TestWithParam<JointRow> {};

TEST_P(Joints, Hold) {
  PhysicsScene s;
  GetParam().run(s);
}

const JointRow kJointRows[] = {
    {"HingeToTheWorldSwingsOnACircle",
     [](PhysicsScene& s) {
       const Plank p = HingedPlank(s, vec3(0, 5, 0));
       // Both start at values the first sample replaces or raises: the far end begins at y 5,
       // below 10, and a distance error cannot be under 0.
       float lowest = 10, worst = 0;
       for (int i = 0; i < 100; ++i) {
         s.Step(1);
         lowest = std::min(lowest, p.FarEnd().y);
         worst = std::max(worst, std::abs(glm::distance(p.FarEnd(), p.pivot) - 2.0f));
         EXPECT_NEAR(p.FarEnd().z, 0, 1e-3);
       }
       // Hanging straight down would put the far end at 5 - 2 = 3, so 3.2 asks for nearly the full
       // swing.
       EXPECT_LT(lowest, 3.2f) << "the plank should swing down below its hinge";
       EXPECT_LT(worst, 0.02f) << "far end left its circle by " << worst;
       EXPECT_TRUE(p.hinge->isJoined());
     }},
    {"AHingeToTheWorldMovesWithTheScenesOrigin",
     [](PhysicsScene& s) {
       // Mid-swing, as a passed level still swings while it slides away.
       const Plank p = HingedPlank(s, vec3(0, 5, 0));
       s.Step(20);
       const vec3 shift(50, 0, 0);
       // Shifting the origin by +50 in x moves everything by -50, so the hinge point is expected
       // at (-50, 5, 0), which is `p.pivot - shift`. A hinge still tied to the old point would
       // drag the plank off its new circle.
       s.scene.ShiftOrigin(glm::dvec3(shift));
       float worst = 0;
       for (int i = 0; i < 80; ++i) {
         s.Step(1);
         worst = std::max(worst, std::abs(glm::distance(p.FarEnd(), p.pivot - shift) - 2.0f));
       }
       EXPECT_LT(worst, 0.02f) << "far end left its circle about the moved hinge by " << worst;
       EXPECT_NEAR(glm::distance(p.hinge->worldAnchor(), p.pivot - shift), 0, 0.01f);
     }},
    {"HingeLimitsStopTheSwing",
     [](PhysicsScene& s) {
       Plank p = HingedPlank(s, vec3(0, 5, 0));
       p.hinge->useLimits = true;
       p.hinge->limits = {-30, 30};
       s.Step(100);
       const vec3 d = p.FarEnd() - p.pivot;
       // The y is negated so that drooping counts as positive: at the limit d is about (1.73, -1,
       // 0), and atan2(1, 1.73) is 30 degrees. The hinge's own angle is compared without its sign.
       EXPECT_NEAR(std::atan2(-d.y, d.x) / kDeg, 30, 3);
       EXPECT_NEAR(std::abs(p.hinge->angle()), 30, 3);
     }},
    {"MotorTurnsTheHinge",
     [](PhysicsScene& s) {
       Plank p = HingedPlank(s, vec3(0, 5, 0));
       // Without gravity the motor is the only thing turning the plank, so its speed can be
       // checked directly.
       s.world().SetGravity(vec3(0));
       p.hinge->useMotor = true;
       p.hinge->motor = {90, 100};
       s.Step(50);  // 1 s at 90 degrees per second
       EXPECT_NEAR(std::abs(p.hinge->angle()), 90, 5);
       // The motor speed is given in degrees but the body reports radians per second: 90 * kDeg is
       // about 1.57.
       EXPECT_NEAR(glm::length(Body(p.object)->angularVelocity()), 90 * kDeg, 0.05f);
     }},
    {"PlankOnAFrozenBoxHangsThenFollowsItWhenItTurnsDynamic",
     [](PhysicsScene& s) {
       SceneObject* box = s.BodyBox(vec3(0, 5, 0), vec3(1, 1, 1), 5, true);
       // Hanging straight down from the box's bottom face: at rest as long as the box is.
       SceneObject* plank = s.BodyBox(vec3(0, 3.5f, 0), vec3(0.2f, 2, 0.2f));
       auto* hinge = plank->AddComponent<HingeJoint>();
       // The plank's top end is at 3.5 + 1 = 4.5, the same height as the box's underside at 5 -
       // 0.5, so the two sides of the hinge start out together.
       hinge->anchor = vec3(0, 1, 0);
       hinge->axis = vec3(0, 0, 1);
       hinge->connectedBody = Ref<RigidBody>(Body(box));
       s.Step(100);
       EXPECT_NEAR(glm::distance(Pos(plank), vec3(0, 3.5f, 0)), 0, 1e-3);
       EXPECT_FLOAT_EQ(Pos(box).y, 5);
       Body(box)->SetKinematic(false);
       s.Step(25);
       // Half a second of free fall is about 1.2 units, which takes the box from 5 to roughly 3.8.
       EXPECT_LT(Pos(box).y, 4.0f) << "the box should fall once dynamic";
       const vec3 boxBottom = box->transform()->TransformPoint(vec3(0, -0.5f, 0));
       EXPECT_NEAR(glm::distance(hinge->worldAnchor(), boxBottom), 0, 0.01f);
     }},
    {"TwoFrozenSidesKeepThePoseTheyWerePlacedIn",
     [](PhysicsScene& s) {
       // Both kinematic while the level stands, as a breakable's parts are.
       SceneObject* box = s.BodyBox(vec3(0, 5, 0), vec3(1, 1, 1), 1, true);
       // The pivot lies on the box's right face, at x 0.5, and the plank is kinematic as well.
       Plank p = HingedPlank(s, vec3(0.5f, 5, 0), Body(box), true);
       s.Step(5);
       // Nothing can move between two kinematic bodies, so no joint is made yet. It forms once one
       // side turns dynamic, and must then use the placed pose.
       EXPECT_FALSE(p.hinge->isJoined());
       Body(p.object)->SetKinematic(false);
       float lowest = 10;
       for (int i = 0; i < 50; ++i) {
         s.Step(1);
         lowest = std::min(lowest, p.FarEnd().y);
         EXPECT_NEAR(glm::distance(p.FarEnd(), p.pivot), 2, 0.02f);
       }
       EXPECT_TRUE(p.hinge->isJoined());
       EXPECT_LT(lowest, 3.2f) << "the plank should swing down about its hinge on the box";
     }},
    {"FixedJointHoldsAgainstGravity",
     [](PhysicsScene& s) {
       SceneObject* anchor = s.BodyBox(vec3(0, 5, 0), vec3(1, 1, 1), 1, true);
       SceneObject* ball = s.Ball(vec3(2, 5, 0));
       ball->AddComponent<FixedJoint>()->connectedBody = Ref<RigidBody>(Body(anchor));
       SceneObject* free = s.Ball(vec3(4, 5, 0));
       // No connectedBody is set, so this ball is fixed to the world where it stands.
       free->AddComponent<FixedJoint>();
       s.Step(100);
       EXPECT_NEAR(glm::distance(Pos(ball), vec3(2, 5, 0)), 0, 0.02f);
       EXPECT_NEAR(glm::distance(Pos(free), vec3(4, 5, 0)), 0, 0.02f);
     }},
    {"BreaksBeyondItsForceAndDisablesItself",
     [](PhysicsScene& s) {
       SceneObject* weak = s.Ball(vec3(0, 5, 0), 0.5f, 10);
       auto* weakJoint = weak->AddComponent<FixedJoint>();
       weakJoint->breakForce = 50;  // under the ball's 98 N weight
       SceneObject* strong = s.Ball(vec3(3, 5, 0), 0.5f, 10);
       auto* strongJoint = strong->AddComponent<FixedJoint>();
       // Well above the same 98 N, so the only difference between the two balls is the limit.
       strongJoint->breakForce = 500;
       s.Step(50);
       EXPECT_TRUE(weakJoint->isBroken());
       EXPECT_FALSE(weakJoint->enabled());
       EXPECT_LT(Pos(weak).y, 2);
       EXPECT_FALSE(strongJoint->isBroken());
       EXPECT_NEAR(Pos(strong).y, 5, 0.02f);
     }},
    {"GoesWithADestroyedBodyForGood",
     [](PhysicsScene& s) {
       auto [anchor, ball, joint] = BallGluedToAFrozenBox(s);
       // The joint loses its partner here; `anchor` must not be used after this line.
       s.scene.Destroy(anchor);
       s.Step(50);
       EXPECT_FALSE(joint->isJoined());
       // One second of free fall is about 4.9 units, so the ball ends near 0.1.
       EXPECT_LT(Pos(ball).y, 1) << "the ball should fall once its anchor is gone";
     }},
    {"DisabledSideDropsItAndComesBackWhereItIs",
     [](PhysicsScene& s) {
       auto [anchor, ball, joint] = BallGluedToAFrozenBox(s);
       anchor->SetActive(false);
       s.Step(20);
       // After 0.4 s of falling the ball is near 4.2. This height, and not the original 5, is what
       // the joint must hold once the anchor is back.
       const float dropped = Pos(ball).y;
       EXPECT_LT(dropped, 4.5f);
       anchor->SetActive(true);
       s.Step(50);
       EXPECT_TRUE(joint->isJoined());
       EXPECT_NEAR(Pos(ball).y, dropped, 0.05f) << "held again at the pose it had when its anchor came back";
     }},
    {"SleepsAndWakesWithItsBodies",
     [](PhysicsScene& s) {
       s.Ground();
       SceneObject* a = s.BodyBox(vec3(0, 0.5f, 0), vec3(1, 1, 1));
       // The boxes span x -0.5 to 0.5 and 1 to 2, so they never touch at rest and only the joint
       // can pass the lift on.
       SceneObject* b = s.BodyBox(vec3(1.5f, 0.5f, 0), vec3(1, 1, 1));
       b->AddComponent<FixedJoint>()->connectedBody = Ref<RigidBody>(Body(a));
       s.Step(200);
       EXPECT_TRUE(Body(a)->IsSleeping());
       EXPECT_TRUE(Body(b)->IsSleeping());
       // Only `a` is pushed; `b` has to be woken through the joint.
       Body(a)->AddForce(vec3(0, 8, 0), ForceMode::Impulse);
       s.Step(5);
       EXPECT_GT(Pos(b).y, 0.55f) << "the joined box should be lifted along";
     }},
    {"SleeperOnAMovedKinematicBodyIsCarried",
     [](PhysicsScene& s) {
       SceneObject* box = s.BodyBox(vec3(0, 5, 0), vec3(1, 1, 1), 1, true);
       SceneObject* ball = s.Ball(vec3(0, 3.5f, 0));
       ball->AddComponent<FixedJoint>()->connectedBody = Ref<RigidBody>(Body(box));
       s.Step(200);
       // The case means nothing unless the ball is asleep before the box starts to move.
       ASSERT_TRUE(Body(ball)->IsSleeping());
       for (int i = 0; i < 20; ++i) {
         // Twenty moves of 0.05 carry the box 1 unit along x, so the ball has to end near x 1.
         // Nothing touches the ball directly, so the moved box must wake it.
         box->transform()->SetPosition(Pos(box) + vec3(0.05f, 0, 0));
         s.Step(1);
       }
       s.Step(10);
       EXPECT_NEAR(Pos(ball).x, 1, 0.05f);
     }},
    {"FollowsAReshapedBody",
     [](PhysicsScene& s) {
       // A collider added later moves the centre of mass; the joint must still hold the anchor.
       Plank p = HingedPlank(s, vec3(0, 5, 0));
       s.Step(20);
       // The weight has no RigidBody of its own, so its collider becomes part of the plank's body
       // and pulls the centre of mass towards the far end.
       SceneObject* weight = s.Object("Weight", p.FarEnd(), p.object->transform());
       weight->AddComponent<SphereCollider>()->SetRadius(0.3f);
       s.Step(40);
       EXPECT_NEAR(glm::distance(p.hinge->worldAnchor(), p.pivot), 0, 0.02f);
     }},
};

// A car as content would build it: a body with four wheels hinged to it, the
// wheels children of the body, on a slope falling to +x.
TEST(JointedPieces, WheelsOnHingesLetACarRollDownASlope) {
  PhysicsScene s;
  const quat tilt = glm::angleAxis(-20 * kDeg, vec3(0, 0, 1));
  s.StaticBox(vec3(0), vec3(60, 1, 6))->transform()->SetRotation(tilt);
  // Placed in the slope's frame: the slab's top is 0.5 above its centre and the wheel centres are
  // at 1.25 - 0.35 = 0.9, so rims of radius 0.3 start 0.1 clear of the surface.
  SceneObject* car = s.BodyBox(tilt * vec3(-10, 1.25f, 0), vec3(2, 0.5f, 1), 5);
  car->transform()->SetRotation(tilt);
  for (vec3 at :
       {vec3(-0.7f, -0.35f, 0.6f), vec3(0.7f, -0.35f, 0.6f), vec3(-0.7f, -0.35f, -0.6f), vec3(0.7f, -0.35f, -0.6f)}) {
    SceneObject* wheel = s.Object("Wheel", vec3(0), car->transform());
    // Set as a local position so the offset follows the car's tilt. At z 0.6 the wheels sit just
    // outside the body's sides, which are at 0.5.
    wheel->transform()->SetLocalPosition(at);
    auto* tyre = wheel->AddComponent<CylinderCollider>();
    tyre->SetRadius(0.3f);
    tyre->SetHeight(0.2f);
    tyre->SetDirection(2);
    // A body of its own lets the wheel turn; without one its collider would belong to the car's
    // body and the hinge would have nothing to join.
    wheel->AddComponent<RigidBody>()->SetMass(0.5f);
    auto* hinge = wheel->AddComponent<HingeJoint>();
    hinge->axis = vec3(0, 0, 1);
    hinge->connectedBody = Ref<RigidBody>(Body(car));
  }
  const vec3 start = Pos(car);
  s.Step(100);
  const float rolled = glm::distance(Pos(car), start);
  // Sliding without friction would cover about 0.5 * 3.36 * 2 * 2 = 6.7 units; turning the wheels
  // takes some of that, so 5 leaves room for little drag.
  EXPECT_GE(rolled, 5) << "a car released on a 20 degree slope rolled " << rolled << " units in 2 s (at least 5)";
  EXPECT_GT(Pos(car).x, start.x) << "downhill";
  EXPECT_LT(std::abs(Pos(car).z), 0.1f) << "straight";
}

TEST(JointedPieces, AJointThatCanNeverHoldIsReportedOnceAndHoldsNothing) {
  RegisterPhysicsTypes();  // the report names the type as content does
  PhysicsScene s;
  std::vector<std::string> errors;
  const int sink = Log::AddSink([&](const LogLine& line, bool) {
    if (line.channel == LogChannel::Error) errors.push_back(line.text);
  });
  SceneObject* bare = s.Object("Bare", vec3(0, 5, 0));
  bare->AddComponent<HingeJoint>();
  SceneObject* ball = s.Ball(vec3(3, 5, 0));
  ball->AddComponent<FixedJoint>()->connectedBody = Ref<RigidBody>(Body(ball));
  s.Step(20);
  // Removed before the ASSERT, which returns on failure: the sink holds a reference to the local
  // `errors` and must not outlive it.
  Log::RemoveSink(sink);
  // One error for each joint after 20 steps shows that the report is not repeated every step.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("HingeJoint on 'Bare': needs a RigidBody"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("FixedJoint on 'Ball': its connectedBody is its own body"), std::string::npos) << errors[1];
  EXPECT_LT(Pos(ball).y, 4.5f) << "a ball joined to itself is free";
}

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(, Joints, ::testing::ValuesIn(kJointRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pincut
