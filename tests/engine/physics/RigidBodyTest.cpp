/*
 * Runs small scenes through the physics world in fixed 0.02 s steps and compares the bodies'
 * positions, velocities and spins with values worked out by hand. Each test builds a fresh
 * PhysicsScene, puts balls and boxes in it, changes them through RigidBody or Transform, steps,
 * and reads the result back. Switching between kinematic and dynamic is a table of lambdas run by
 * one parameterised test. The other tests cover free fall, force modes, explosions, and transform
 * writes that must reach the simulation without disturbing the motion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestKit.h"

namespace pincut {
namespace {
using namespace testkit;

// 50 steps of 0.02 s are one second. DiscreteDrop(50) counts 100 ticks and gives 9.81 * 0.0001 *
// 100 * 101 / 2 = 4.954, while the exact parabola gives 4.905.
TEST(RigidBody, FallsAsTheIntegratorPredicts) {
  PhysicsScene s;
  SceneObject* ball = s.Ball(vec3(0, 100, 0));
  s.Step(50);
  // Bullet's semi-implicit Euler in 0.01 s ticks, and within g*dt*t/2 of the exact parabola.
  EXPECT_NEAR(Pos(ball).y, 100 - DiscreteDrop(50), 1e-3);
  // The tolerance is the integrator's own error over one second, 0.5 * 9.81 * 0.01 = 0.049, plus a
  // little for rounding.
  EXPECT_NEAR(Pos(ball).y, 100 - 0.5f * kG * 1.0f * 1.0f, 0.5f * kG * kTick * 1.0f + 1e-3);
  EXPECT_NEAR(Body(ball)->velocity().y, -kG * 1.0f, 1e-3);
  EXPECT_FLOAT_EQ(Pos(ball).x, 0);
}

TEST(RigidBody, WithoutGravityStaysPut) {
  PhysicsScene s;
  SceneObject* ball = s.Ball(vec3(0, 10, 0));
  Body(ball)->SetUseGravity(false);
  s.Step(20);
  EXPECT_FLOAT_EQ(Pos(ball).y, 10);
  // The first 20 steps must leave no hidden velocity behind: the drop checked below is that of a
  // fall starting from rest at this line.
  Body(ball)->SetUseGravity(true);
  s.Step(20);
  EXPECT_NEAR(Pos(ball).y, 10 - DiscreteDrop(20), 1e-3);
}

// One row per pitfall of switching between dynamic and kinematic at run time.
struct KinematicRow {
  const char* name;
  std::function<void(PhysicsScene&)> run;
};

// GoogleTest finds this overload by argument lookup, so it has to stay in the row's own namespace.
// Failures then print the row's name instead of its raw bytes.
void PrintTo(const KinematicRow& row, std::ostream* os) { *os << row.name; }

class KinematicSwitch : public ::testing::TestWithParam<KinematicRow> {};

// Each row gets a new scene, so no body or contact carries over from one row to the next.
TEST_P(KinematicSwitch, Holds) {
  PhysicsScene s;
  GetParam().run(s);
}

const KinematicRow kKinematicRows[] = {
    {"HoldsAHeavyBallWithoutSinking",
     [](PhysicsScene& s) {
       SceneObject* box = s.BodyBox(vec3(0, 5, 0), vec3(2, 1, 2));
       s.Step(1);
       Body(box)->SetKinematic(true);
       // Taken after the switch, because the box has already fallen for one dynamic step (about
       // 0.003) before it is held.
       const vec3 at = Pos(box);
       // The ball starts 0.3 above the box's top face and weighs ten times as much. At rest its
       // centre is half the box plus its own radius above the box's centre, 0.5 + 0.5 = 1.0.
       SceneObject* ball = s.Ball(at + vec3(0, 1.3f, 0), 0.5f, 10);
       s.Step(150);
       EXPECT_NEAR(glm::distance(Pos(box), at), 0, 1e-5);
       EXPECT_NEAR(Pos(ball).y, at.y + 1.0f, 0.03f);
     }},
    {"StaysAwakeAndPushesAfterAPause",
     [](PhysicsScene& s) {
       s.Ground();
       SceneObject* box = s.BodyBox(vec3(0, 0.5f, 0), vec3(1, 1, 1));
       SceneObject* ball = s.Ball(vec3(2, 0.5f, 0));
       s.Step(1);
       Body(box)->SetKinematic(true);
       // Four seconds without motion are enough for the dynamic ball to fall asleep. The kinematic
       // box must not, or the moves below would go unnoticed.
       s.Step(200);
       EXPECT_FALSE(Body(box)->IsSleeping());
       EXPECT_TRUE(Body(ball)->IsSleeping());
       // 40 moves of 0.05 take the box from x = 0 to x = 2 and its right face to 2.5. The ball
       // waits with its near side at 1.5, so by the end its centre has to be past 2.5 + 0.5 = 3.
       for (int i = 0; i < 40; ++i) {
         box->transform()->SetPosition(Pos(box) + vec3(0.05f, 0, 0));
         s.Step(1);
       }
       EXPECT_GT(Pos(ball).x, 3.0f);
     }},
    {"TurnedDynamicFallsFromRest",
     [](PhysicsScene& s) {
       SceneObject* box = s.BodyBox(vec3(0, 10, 0), vec3(1, 1, 1), 1, true);
       // Three seconds held in the air: gravity gathered during this time would show up below as a
       // faster fall than DiscreteDrop(25), which is about 1.25.
       s.Step(150);
       EXPECT_FLOAT_EQ(Pos(box).y, 10);
       Body(box)->SetKinematic(false);
       s.Step(25);
       EXPECT_NEAR(Pos(box).y, 10 - DiscreteDrop(25), 1e-3);
     }},
    {"TurnedDynamicCanSleepAgain",
     [](PhysicsScene& s) {
       s.Ground();
       SceneObject* box = s.BodyBox(vec3(0, 0.5f, 0), vec3(1, 1, 1), 1, true);
       s.Step(10);
       Body(box)->SetKinematic(false);
       // The switch back to dynamic must also lift whatever kept the body awake while kinematic;
       // resting on the ground for four seconds then puts it to sleep.
       s.Step(200);
       EXPECT_TRUE(Body(box)->IsSleeping());
     }},
    {"NoContactWithStaticGroundUntilDynamic",
     [](PhysicsScene& s) {
       auto* groundLog = s.Ground()->AddComponent<Recorder>();
       // The box's lower face is at 0.45 - 0.5 = -0.05, so it overlaps the ground from the start.
       // The pair must still report nothing while neither side is dynamic.
       SceneObject* box = s.BodyBox(vec3(0, 0.45f, 0), vec3(1, 1, 1), 1, true);
       auto* boxLog = box->AddComponent<Recorder>();
       s.Step(20);
       EXPECT_TRUE(groundLog->hits.empty());
       EXPECT_TRUE(boxLog->hits.empty());
       Body(box)->SetKinematic(false);
       s.Step(10);
       // One enter on each side, although the contact lasts through the following steps.
       EXPECT_EQ(groundLog->hits.size(), 1u);
       EXPECT_EQ(boxLog->hits.size(), 1u);
     }},
    {"KeepsItsInertiaThroughARoundTrip",
     [](PhysicsScene& s) {
       SceneObject* fresh = s.BodyBox(vec3(0, 10, 0), vec3(1, 1, 1), 2);
       // Same box as the first, five units away so they cannot touch. Only this one goes kinematic
       // and back, which makes the other the reference.
       SceneObject* trip = s.BodyBox(vec3(5, 10, 0), vec3(1, 1, 1), 2);
       Body(fresh)->SetUseGravity(false);
       Body(trip)->SetUseGravity(false);
       s.Step(1);
       Body(trip)->SetKinematic(true);
       s.Step(5);
       Body(trip)->SetKinematic(false);
       for (SceneObject* o : {fresh, trip})
         Body(o)->AddForceAtPosition(vec3(1, 0, 0), Pos(o) + vec3(0, 0.5f, 0), ForceMode::Impulse);
       // I = m (1 + 1) / 12 = 1/3 about z; r x J = (0, 0.5, 0) x (1, 0, 0) = (0, 0, -0.5).
       EXPECT_NEAR(Body(fresh)->angularVelocity().z, -1.5f, 1e-4);
       EXPECT_NEAR(Body(trip)->angularVelocity().z, -1.5f, 1e-4);
       // The impulse of 1 on a mass of 2 gives 0.5, so the mass has survived the round trip as
       // well as the inertia.
       EXPECT_NEAR(Body(trip)->velocity().x, 0.5f, 1e-5);
     }},
    {"ImpulseWakesASleepingBody",
     [](PhysicsScene& s) {
       s.Ground();
       SceneObject* ball = s.Ball(vec3(0, 0.5f, 0));
       s.Step(200);
       ASSERT_TRUE(Body(ball)->IsSleeping());
       // 5 on a mass of 1 is 5 units per second. In 0.1 s the ball rises 0.5 less a drop of about
       // 0.054, to roughly 0.946, which clears the 0.9 asked for below.
       Body(ball)->AddForce(vec3(0, 5, 0), ForceMode::Impulse);
       s.Step(5);
       EXPECT_GT(Pos(ball).y, 0.9f);
     }},
    {"IgnoresVelocityWhileKinematic",
     [](PhysicsScene& s) {
       SceneObject* box = s.BodyBox(vec3(0, 3, 0), vec3(1, 1, 1), 1, true);
       s.Step(1);
       // Were they to count, the velocity and the impulse would add up to 10 units per second and
       // carry the box 2 units in the ten steps.
       Body(box)->SetVelocity(vec3(5, 0, 0));
       Body(box)->AddForce(vec3(5, 0, 0), ForceMode::Impulse);
       s.Step(10);
       EXPECT_FLOAT_EQ(Pos(box).x, 0);
       EXPECT_FLOAT_EQ(Pos(box).y, 3);
     }},
    {"FollowsItsTransform",
     [](PhysicsScene& s) {
       SceneObject* box = s.BodyBox(vec3(0, 3, 0), vec3(1, 1, 1), 1, true);
       s.Step(1);
       box->transform()->SetPosition(vec3(7, 3, 0));
       // The new position reaches the physics world with the step. The two queries then check that
       // the shape is at the new place and has left the old one.
       s.Step(1);
       EXPECT_EQ(Physics::OverlapSphere(vec3(7, 3, 0), 0.1f).size(), 1u);
       EXPECT_TRUE(Physics::OverlapSphere(vec3(0, 3, 0), 0.1f).empty());
     }},
};

// The row's name becomes part of the test's name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rows, KinematicSwitch, ::testing::ValuesIn(kKinematicRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RigidBody, ForceModesChangeVelocityAsDocumented) {
  struct Row {
    ForceMode mode;
    float expected;  // velocity after one step for 10 units along x on 2 kg
  } rows[] = {
      {ForceMode::Force, 10.0f / 2 * kStep},
      {ForceMode::Acceleration, 10.0f * kStep},
      {ForceMode::Impulse, 10.0f / 2},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.mode));
    // A new scene for each mode, so the velocity starts at zero. The expected values are 0.1 for
    // Force, 0.2 for Acceleration, 5 for Impulse and 10 for VelocityChange.
    PhysicsScene s;
    SceneObject* ball = s.Ball(vec3(0), 0.5f, 2);
    Body(ball)->SetUseGravity(false);
    Body(ball)->AddForce(vec3(10, 0, 0), row.mode);
    s.Step(1);
    EXPECT_NEAR(Body(ball)->velocity().x, row.expected, 1e-5);
    s.Step(1);
    // A force lasts one step; the velocity then stays.
    EXPECT_NEAR(Body(ball)->velocity().x, row.expected, 1e-5);
  }
}

TEST(RigidBody, ExplosionFallsOffWithDistanceUpToItsRadius) {
  struct Row {
    const char* name;
    float gap;  // from the centre to the ball's surface
    float radius;
    float expectedSpeed;  // F (1 - d / r) / m with F = 10, m = 2
  } rows[] = {
      {"inside", 2, 5, 10 * (1 - 2.0f / 5) / 2},
      {"at the radius", 5, 5, 0},
      {"beyond", 6, 5, 0},
      {"radius 0 reaches anywhere", 20, 0, 10.0f / 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PhysicsScene s;
    SceneObject* ball = s.Ball(vec3(0), 0.5f, 2);
    Body(ball)->SetUseGravity(false);
    // The centre lies left of the ball by the gap plus its radius, since distance counts to the
    // surface and not to the ball's centre. In the first row that is 10 * (1 - 2/5) / 2 = 3. The
    // impulse shows in the velocity at once, without a step.
    Body(ball)->AddExplosionForce(10, vec3(-(row.gap + 0.5f), 0, 0), row.radius, 0, ForceMode::Impulse);
    EXPECT_NEAR(Body(ball)->velocity().x, row.expectedSpeed, 1e-4);
    EXPECT_NEAR(glm::length(Body(ball)->angularVelocity()), 0, 1e-4);
  }
}

TEST(RigidBody, ExplosionActsAtTheNearestPointSoItSpins) {
  PhysicsScene s;
  SceneObject* box = s.BodyBox(vec3(0), vec3(1, 1, 1), 1);
  Body(box)->SetUseGravity(false);
  // Nearest point (-0.5, -0.2, 0), pushed along +x: r x J = (0, 0, 2); I = 1/6.
  Body(box)->AddExplosionForce(10, vec3(-2, -0.2f, 0), 0, 0, ForceMode::Impulse);
  EXPECT_NEAR(Body(box)->velocity().x, 10, 1e-4);
  EXPECT_NEAR(Body(box)->angularVelocity().z, 12, 1e-3);

  // From inside the body it pushes from the centre of mass: no spin.
  SceneObject* other = s.BodyBox(vec3(10, 0, 0), vec3(1, 1, 1), 1);
  Body(other)->SetUseGravity(false);
  // The distance here is the 0.2 from the blast to the centre of mass, so the impulse is 10 * (1 -
  // 0.2 / 1) = 8, pointing to -x.
  Body(other)->AddExplosionForce(10, vec3(10.2f, 0, 0), 1, 0, ForceMode::Impulse);
  EXPECT_NEAR(Body(other)->velocity().x, -8, 1e-4);
  EXPECT_NEAR(glm::length(Body(other)->angularVelocity()), 0, 1e-4);
}

// Writes the whole position back each fixed step, x and y as just read, so the physics sees an
// outside transform write in the middle of a fall.
struct PinZ : Component {
  void FixedUpdate() override {
    vec3 p = transform()->position();
    p.z = 0;
    transform()->SetPosition(p);
  }
};

TEST(RigidBody, WritingItsTransformTeleportsAndKeepsVelocity) {
  PhysicsScene s;
  // The game's ball pins its z to 0 every step and must keep falling.
  SceneObject* ball = s.Ball(vec3(0, 50, 0));
  ball->AddComponent<PinZ>();
  Body(ball)->SetVelocity(vec3(0, 0, 3));
  s.Step(50);
  EXPECT_NEAR(Pos(ball).y, 50 - DiscreteDrop(50), 1e-3);
  // The z velocity of 3 is kept while the position is reset, so at most one step's travel, 3 *
  // 0.02 = 0.06, is left over.
  EXPECT_LE(std::abs(Pos(ball).z), 3 * kStep + 1e-4);

  // Rotation written through Euler angles: the spin goes on.
  SceneObject* box = s.BodyBox(vec3(10, 50, 0), vec3(1, 1, 1));
  Body(box)->SetUseGravity(false);
  Body(box)->SetAngularVelocity(vec3(0, 2, 0));
  s.Step(1);
  box->transform()->SetEulerAngles(vec3(0, 90, 0));
  s.Step(1);
  // One step at 2 radians per second adds 0.04 rad, about 2.3 degrees, to the angle just written.
  EXPECT_NEAR(box->transform()->eulerAngles().y, 90 + glm::degrees(2 * kStep), 0.05f);
  // Less only the default angular drag of 0.05 per second.
  EXPECT_NEAR(Body(box)->angularVelocity().y, 2 * std::exp(-0.05f * 2 * kStep), 1e-4);
}

TEST(RigidBody, MovingAnAncestorTeleportsItsBodies) {
  PhysicsScene s;
  SceneObject* level = s.Object("Level", vec3(0));
  SceneObject* holder = s.Object("Holder", vec3(0), level->transform());
  SceneObject* ball = s.Ball(vec3(0, 20, 0), 0.5f, 1, holder->transform());
  s.Step(10);
  const vec3 before = Pos(ball);
  const float vy = Body(ball)->velocity().y;
  // Moves the ball's grandparent only; the ball's own local position is not written, so the change
  // has to travel down two levels to the body.
  level->transform()->SetPosition(vec3(50, 0, 0));
  s.Step(1);
  EXPECT_NEAR(Pos(ball).x, before.x + 50, 1e-4);
  EXPECT_NEAR(Body(ball)->velocity().y, vy - kG * kStep, 1e-3);
  // A level placed after creation: still the free fall it was.
  s.Step(39);
  // 10 + 1 + 39 steps make 50, and the sideways move must not have cost any of the fall.
  EXPECT_NEAR(Pos(ball).y, 20 - DiscreteDrop(50), 2e-3);
}

TEST(RigidBody, WritingItsScaleResizesItsCollidersAndKeepsVelocity) {
  PhysicsScene s;
  SceneObject* ball = s.Ball(vec3(0, 20, 0));
  s.Step(5);
  const float vy = Body(ball)->velocity().y;
  ball->transform()->SetLocalScale(vec3(2));
  // Asked before the next step, so the new size must already count. The probe spans 0.85 to 0.95
  // from the centre: outside the old radius of 0.5, inside the new one of 1.
  EXPECT_EQ(Physics::OverlapSphere(Pos(ball) + vec3(0.9f, 0, 0), 0.05f).size(), 1u);
  s.Step(1);
  EXPECT_NEAR(Body(ball)->velocity().y, vy - kG * kStep, 1e-3);
}

}  // namespace
}  // namespace pincut
