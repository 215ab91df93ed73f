/*
 * Checks surface materials in two ways: the combining functions directly, with tables of numbers,
 * and then their effect in short simulations of boxes sliding and balls bouncing. The simulated
 * cases compare a measured distance or rebound height with the value from simple mechanics. Both
 * sides of a contact carry a value and a rule, so several cases set only one side and check that
 * its rule wins.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsMaterial.h"
#include "tests/engine/physics/PhysicsTestKit.h"

namespace pincut {
namespace {
using namespace testkit;
using C = PhysicsMaterialCombine;

struct CombineRow {
  float a, b;
  C ruleA, ruleB;
  float expected;
};

// The rows fix the ranking from weakest to strongest: average, minimum, multiply, maximum. The
// values 0.2 and 0.8 give a different result under each rule, 0.5, 0.2, 0.16 and 0.8, so a wrong
// choice shows.
TEST(PhysicsMaterial, CombinesByTheStrongerRuleOfTheTwoSides) {
  const CombineRow rows[] = {
      {0.2f, 0.8f, C::Average, C::Average, 0.5f},
      {0.2f, 0.8f, C::Minimum, C::Average, 0.2f},
      {0.2f, 0.8f, C::Average, C::Multiply, 0.16f},
      {0.2f, 0.8f, C::Minimum, C::Multiply, 0.16f},  // multiply outranks minimum
      {0.2f, 0.8f, C::Multiply, C::Maximum, 0.8f},   // maximum outranks everything
      {0.2f, 0.8f, C::Maximum, C::Minimum, 0.8f},
      {-1.0f, 0.8f, C::Average, C::Average, 0.4f},  // below nothing counts as nothing
  };
  for (const CombineRow& r : rows) {
    EXPECT_NEAR(Combine(r.a, r.b, r.ruleA, r.ruleB), r.expected, 1e-6)
        << r.a << " " << int(r.ruleA) << " with " << r.b << " " << int(r.ruleB);
    // Value and rule are swapped together, so each side keeps its own rule.
    EXPECT_NEAR(Combine(r.b, r.a, r.ruleB, r.ruleA), r.expected, 1e-6) << "the order of the sides must not matter";
  }
  PhysicsMaterial bouncy;
  bouncy.bounciness = 3;
  EXPECT_FLOAT_EQ(CombinedBounciness(bouncy, bouncy), 1) << "a bounce never gains energy";
  EXPECT_TRUE(PhysicsMaterial{}.IsDefault());
  EXPECT_FLOAT_EQ(CombinedFriction({}, {}), 0.6f);
}

// Distance a 1 m box slides in 1 s when released on a 20 degree slope.
float SlideOnSlope(PhysicsMaterial boxSurface, PhysicsMaterial slopeSurface) {
  PhysicsScene s;
  const quat tilt = glm::angleAxis(20 * 3.14159265f / 180, vec3(0, 0, 1));
  SceneObject* slope = s.StaticBox(vec3(0), vec3(40, 1, 4));
  slope->transform()->SetRotation(tilt);
  slope->GetComponent<BoxCollider>()->SetMaterial(slopeSurface);
  // Half the slab plus half the box is 1, so the box starts flush on the surface without a drop.
  // The slope rises towards +x, and starting at 5 leaves 25 units to slide down.
  const vec3 start = tilt * vec3(5, 1.0f, 0);
  SceneObject* box = s.BodyBox(start, vec3(1, 1, 1));
  box->transform()->SetRotation(tilt);
  box->GetComponent<BoxCollider>()->SetMaterial(boxSurface);
  s.Step(50);
  return glm::distance(Pos(box), start);
}

TEST(PhysicsMaterial, FrictionDecidesWhetherABoxSlides) {
  // tan 20 degrees = 0.36: a friction above it holds, below it slides.
  PhysicsMaterial ice;
  ice.friction = 0;
  PhysicsMaterial rough;
  rough.friction = 1;
  PhysicsMaterial iceWins = ice;
  iceWins.frictionCombine = C::Minimum;
  // The pull along the slope, about 3.36; from rest, one second of it covers 0.5 * ga, about 1.68
  // units.
  const float ga = kG * std::sin(20 * 3.14159265f / 180);
  EXPECT_LT(SlideOnSlope({}, {}), 0.05f) << "the default surface (0.6) holds";
  EXPECT_NEAR(SlideOnSlope(ice, ice), 0.5f * ga, 0.1f) << "no friction slides freely";
  EXPECT_LT(SlideOnSlope(ice, rough), 0.05f) << "average 0.5 still holds";
  EXPECT_GT(SlideOnSlope(iceWins, rough), 0.5f * ga - 0.1f) << "minimum asks for the ice";
}

TEST(PhysicsMaterial, BouncinessKeepsTheSpeedOfTheFall) {
  const float heights[] = {0, 0.5f, 1};
  // The values are used as bounciness; the rebounds expected from them are 0, 1.25 and 5 units.
  for (float bounce : heights) {
    PhysicsScene s;
    SceneObject* ground = s.Ground();
    PhysicsMaterial m;
    m.bounciness = bounce;
    m.bounceCombine = C::Maximum;
    SceneObject* ball = s.Ball(vec3(0, 5.5f, 0));
    // Only the ball's side says so: the rule and value of one side are enough.
    ball->GetComponent<SphereCollider>()->SetMaterial(m);
    (void)ground;
    float peak = 0;
    bool fell = false;
    // Three seconds: the fall takes about one and a full rebound another, so the top of the bounce
    // is included.
    for (int i = 0; i < 150; ++i) {
      s.Step(1);
      // The centre rests at 0.5, so below 0.6 the ball has reached the ground. Until then heights
      // are ignored, or the starting height would count as the peak.
      if (Pos(ball).y < 0.6f) fell = true;
      if (fell) peak = std::max(peak, Pos(ball).y - 0.5f);
    }
    // A rebound to e^2 of the 5 m drop.
    EXPECT_NEAR(peak, 5 * bounce * bounce, 0.35f) << "bounciness " << bounce;
  }
}

TEST(PhysicsMaterial, AChildColliderOfACompoundKeepsItsOwn) {
  PhysicsScene s;
  s.Ground();
  SceneObject* body = s.Object("Body", vec3(0, 3, 0));
  body->AddComponent<BoxCollider>()->SetSize(vec3(0.5f));
  body->AddComponent<RigidBody>();
  // The foot's lowest point is 0.75 below the body's centre and the box's only 0.25, so the foot
  // lands first and its material decides the bounce.
  SceneObject* foot = s.Object("Foot", vec3(0, 2.5f, 0), body->transform());
  auto* footCollider = foot->AddComponent<SphereCollider>();
  footCollider->SetRadius(0.25f);
  PhysicsMaterial rubber;
  rubber.bounciness = 1;
  rubber.bounceCombine = C::Maximum;
  footCollider->SetMaterial(rubber);
  float peak = 0;
  bool fell = false;
  for (int i = 0; i < 100; ++i) {
    s.Step(1);
    // At touchdown the body's centre is at 0.75, just under this mark.
    if (Pos(body).y < 0.8f) fell = true;
    if (fell) peak = std::max(peak, Pos(body).y);
  }
  EXPECT_GT(peak, 2.0f) << "the rubber foot should bounce the body back up";
}

}  // namespace
}  // namespace pincut
