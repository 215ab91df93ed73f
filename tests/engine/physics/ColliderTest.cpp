/*
 * Tests colliders from four sides: which ones an overlap query returns, how a property written in
 * mid-run changes what happens, how child colliders join a body, and which fields the registered
 * component types expose. The physical tests build objects in a PhysicsScene, advance it with Step
 * and then compare positions. The expected heights follow from box faces and radii, or from
 * DiscreteDrop for a free fall. The field test needs no world: it creates each type by name and
 * collects its field names with a visitor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"
#include "tests/engine/physics/PhysicsTestKit.h"

namespace pincut {
namespace {
using namespace testkit;

TEST(OverlapSphere, FindsEachColliderOnceTriggersIncludedInactiveExcluded) {
  PhysicsScene s;
  Collider* wall = s.StaticBox(vec3(1, 0, 0), vec3(1, 1, 1))->GetComponent<Collider>();
  SceneObject* sensor = s.StaticBox(vec3(-1, 0, 0), vec3(1, 1, 1));
  sensor->GetComponent<Collider>()->SetTrigger(true);
  Collider* ball = s.Ball(vec3(0, 1, 0), 0.5f)->GetComponent<Collider>();
  // A body with two child colliders in range: each counts.
  SceneObject* pin = s.Object("Pin", vec3(0, -1, 0));
  pin->AddComponent<RigidBody>()->SetKinematic(true);
  SceneObject* left = s.Object("L", vec3(-0.3f, -1, 0), pin->transform());
  SceneObject* right = s.Object("R", vec3(0.3f, -1, 0), pin->transform());
  Collider* l = left->AddComponent<SphereCollider>();
  Collider* r = right->AddComponent<SphereCollider>();
  // This box and the next overlap the query sphere, so only being inactive or disabled keeps them
  // out of the result.
  s.StaticBox(vec3(0, 0, 0.2f), vec3(1, 1, 1))->SetActive(false);
  s.StaticBox(vec3(0, 0, -0.2f), vec3(1, 1, 1))->GetComponent<Collider>()->SetEnabled(false);
  s.StaticBox(vec3(10, 0, 0), vec3(1, 1, 1));  // out of reach

  const std::vector<Collider*> found = Physics::OverlapSphere(vec3(0), 1.1f);
  // Comparing vectors also fixes the order, which here is the order the colliders were created in.
  const std::vector<Collider*> expected{wall, sensor->GetComponent<Collider>(), ball, l, r};
  EXPECT_EQ(found, expected);
  // Touching counts; a hair away does not.
  EXPECT_EQ(Physics::OverlapSphere(vec3(3, 0, 0), 1.49f).size(), 0u);
  // The wall's near face is at x = 1.5, a distance of 1.5 from the centre at 3, so 1.49 falls
  // short and 1.51 reaches it.
  EXPECT_EQ(Physics::OverlapSphere(vec3(3, 0, 0), 1.51f), std::vector<Collider*>{wall});
}

// A plain Scene has no physics world, and the static query must answer with nothing instead of
// failing.
TEST(OverlapSphere, EmptyWithoutAWorld) {
  Scene scene;
  EXPECT_TRUE(Physics::OverlapSphere(vec3(0), 5).empty());
}

// Every collider property can be written while the game runs.
struct WriteRow {
  const char* name;
  std::function<void(PhysicsScene&, SceneObject* platform, SceneObject* ball)> act;
  float expectedBallY;  // one second later
};

// GoogleTest finds this by name and uses it to print a row, which would otherwise appear as raw
// bytes.
void PrintTo(const WriteRow& row, std::ostream* os) { *os << row.name; }

class RuntimeWrites : public ::testing::TestWithParam<WriteRow> {};

TEST_P(RuntimeWrites, TakeEffect) {
  PhysicsScene s;
  SceneObject* platform = s.StaticBox(vec3(0, -0.5f, 0), vec3(2, 1, 2));
  SceneObject* ball = s.Ball(vec3(0, 0.5f, 0));
  // The ball starts at its resting height. Letting it fall asleep is the point: a write that took
  // effect without waking it would leave it hanging at 0.5.
  s.Step(150);  // settled and asleep
  ASSERT_NEAR(Pos(ball).y, 0.5f, 0.01f);
  GetParam().act(s, platform, ball);
  s.Step(50);
  EXPECT_NEAR(Pos(ball).y, GetParam().expectedBallY, 0.05f);
}

// The fall is reckoned in 50 discrete steps, since a stepped fall differs slightly from the
// continuous formula. It must stay above the table, which copies its value during start-up in
// order of definition.
const float kFellOneSecond = 0.5f - DiscreteDrop(50);

// Resting heights are the platform's top plus the ball's radius of 0.5. A box 0.6 high centred at
// -0.5 has its top at -0.2, giving 0.3; a platform moved to -3 has its top at -2.5, giving -2.0.
// With the radius set to 1 on the untouched top at 0, the ball rises to 1.0.
const WriteRow kWriteRows[] = {
    {"TriggerLetsItFallThrough",
     [](PhysicsScene&, SceneObject* p, SceneObject*) { p->GetComponent<Collider>()->SetTrigger(true); },
     kFellOneSecond},
    {"DisabledColliderLetsItFall",
     [](PhysicsScene&, SceneObject* p, SceneObject*) { p->GetComponent<Collider>()->SetEnabled(false); },
     kFellOneSecond},
    {"DeactivatedObjectLetsItFall", [](PhysicsScene&, SceneObject* p, SceneObject*) { p->SetActive(false); },
     kFellOneSecond},
    {"DestroyedObjectLetsItFall",
     [](PhysicsScene& s, SceneObject* p, SceneObject*) {
       Scene::Destroy(p);
       s.Step(1);  // destruction lands at the end of that frame
     },
     kFellOneSecond},
    {"BoxSizeLowersItsTop",
     [](PhysicsScene&, SceneObject* p, SceneObject*) { p->GetComponent<BoxCollider>()->SetSize(vec3(2, 0.6f, 2)); },
     0.3f},
    {"BoxCentreMovesItAway",
     [](PhysicsScene&, SceneObject* p, SceneObject*) { p->GetComponent<Collider>()->SetCenter(vec3(5, 0, 0)); },
     kFellOneSecond},
    {"SphereRadiusRaisesTheBall",
     [](PhysicsScene&, SceneObject*, SceneObject* b) { b->GetComponent<SphereCollider>()->SetRadius(1); }, 1.0f},
    {"MovedPlatformWakesWhatRestedOnIt",
     [](PhysicsScene&, SceneObject* p, SceneObject*) { p->transform()->SetPosition(vec3(0, -3, 0)); }, -2.0f},
};

// The row's name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, RuntimeWrites, ::testing::ValuesIn(kWriteRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Compound, ChildCollidersJoinTheNearestBodyAbove) {
  PhysicsScene s;
  s.Ground();
  SceneObject* pin = s.Object("Pin", vec3(0, 0.5f, 0));
  RigidBody* body = pin->AddComponent<RigidBody>();
  // Two boxes: 1 m3 at the object's origin and 2 m3 one metre up.
  pin->AddComponent<BoxCollider>()->SetSize(vec3(1, 1, 1));
  // Positions are in world space, so the head at 1.5 sits one metre above the pin at 0.5.
  SceneObject* head = s.Object("Head", vec3(0, 1.5f, 0), pin->transform());
  head->AddComponent<BoxCollider>()->SetSize(vec3(1, 1, 2));
  SceneObject* own = s.Object("Own", vec3(5, 5, 0), pin->transform());
  own->AddComponent<SphereCollider>();
  // A body on the child itself is nearer than the pin's, so this sphere leaves the compound and
  // takes no part in its centre of mass.
  RigidBody* ownBody = own->AddComponent<RigidBody>();
  // Asked before any step has run, so the attachment must already be known from the hierarchy.
  EXPECT_EQ(head->GetComponent<Collider>()->attachedRigidbody(), body);
  EXPECT_EQ(own->GetComponent<Collider>()->attachedRigidbody(), ownBody);

  s.Step(1);
  // Volume-weighted centre: (1 * 0 + 2 * 1) / 3 above the object.
  EXPECT_NEAR(body->centerOfMassOffset().y, 2.0f / 3.0f, 1e-5);
  s.Step(100);
  // Stands on the ground as one piece; the child keeps its place on the body.
  EXPECT_NEAR(Pos(pin).y, 0.5f, 0.02f);
  EXPECT_NEAR(Pos(head).y - Pos(pin).y, 1.0f, 1e-4);

  // Without its body the compound is static.
  body->SetEnabled(false);
  EXPECT_EQ(head->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  pin->transform()->SetPosition(vec3(0, 10, 0));
  s.Step(10);
  // Ten steps with gravity would have moved a body, so an unchanged height shows that the
  // colliders are static now.
  EXPECT_FLOAT_EQ(Pos(pin).y, 10);
  // The head is one metre above the pin, now at 11, and finding it there shows that the collider
  // followed the transform.
  EXPECT_EQ(Physics::OverlapSphere(vec3(0, 11, 0), 0.1f).size(), 1u);
}

// Records the names a component hands to the content loader.
struct NameVisitor : FieldVisitor {
  // A set ignores order and repeats, and nested names land in it beside the outer ones.
  std::set<std::string> names;
  void Add(const char* n) {
    // Building a std::string from a null pointer is undefined, so unnamed fields are passed over.
    if (n) names.insert(n);
  }
  void Bool(const char* n, bool&) override { Add(n); }
  void Int(const char* n, int32_t&) override { Add(n); }
  void Int64(const char* n, int64_t&) override { Add(n); }
  void Float(const char* n, float&) override { Add(n); }
  void String(const char* n, std::string&) override { Add(n); }
  void Vec2(const char* n, vec2&) override { Add(n); }
  void Vec3(const char* n, vec3&) override { Add(n); }
  void Vec4(const char* n, vec4&) override { Add(n); }
  void Enum(const char* n, int32_t&, const EnumNames&) override { Add(n); }
  void ObjectRef(const char* n, RefBase&, RefTarget) override { Add(n); }
  void AssetRef(const char* n, AssetSlot&) override { Add(n); }
  void Struct(const char* n, const std::function<void(FieldVisitor&)>& body) override {
    Add(n);
    // Visiting the body with this same visitor is what brings "min" and "max" in next to "limits".
    body(*this);
  }
  void Array(const char* n, ArraySlot& slot) override {
    Add(n);
    // An empty array would reveal only its own name. One element is made so that the fields inside
    // it, such as "particle" and "target" under "attachments", are visited too.
    slot.resize(1);
    slot.visitElement(*this, 0);
  }
};

TEST(PhysicsTypes, RegisteredByNameWithTheirTemplateFields) {
  RegisterPhysicsTypes();
  RegisterPhysicsTypes();  // harmless twice
  const std::pair<const char*, std::set<std::string>> rows[] = {
      {"RigidBody", {"mass", "isKinematic", "useGravity", "drag", "angularDrag"}},
      {"SphereCollider",
       {"isTrigger", "center", "material", "friction", "bounciness", "frictionCombine", "bounceCombine", "radius"}},
      {"BoxCollider",
       {"isTrigger", "center", "material", "friction", "bounciness", "frictionCombine", "bounceCombine", "size"}},
      {"CapsuleCollider",
       {"isTrigger", "center", "material", "friction", "bounciness", "frictionCombine", "bounceCombine", "radius",
        "height", "direction"}},
      {"CylinderCollider",
       {"isTrigger", "center", "material", "friction", "bounciness", "frictionCombine", "bounceCombine", "radius",
        "height", "direction"}},
      {"HingeJoint",
       {"connectedBody", "anchor", "breakForce", "enableCollision", "axis", "useLimits", "limits", "min", "max",
        "useMotor", "motor", "targetVelocity", "force"}},
      {"FixedJoint", {"connectedBody", "anchor", "breakForce", "enableCollision"}},
      {"RopeSolver", {"substeps", "damping", "collide"}},
      {"Rope",
       {"particleCount", "resolution", "start", "end", "particleMass", "thickness", "attachments", "particle", "target",
        "type"}},
  };
  for (const auto& [name, fields] : rows) {
    SCOPED_TRACE(name);
    const ComponentType* type = TypeRegistry::Find(name);
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->create);
    auto component = type->create();
    EXPECT_EQ(component->TypeName(), name);
    // Names pile up in a visitor, so each type gets a new one.
    NameVisitor v;
    component->Fields(v);
    // Equality works both ways: a field missing from the type fails, and so does a new one until
    // it is added to the row.
    EXPECT_EQ(v.names, fields);
  }
}

}  // namespace
}  // namespace pincut
