/*
 * Tests a Transform's Euler angles, parenting, path lookup and sibling order on small scenes built
 * afresh in each test. The Euler cases come from a table and are compared both as numbers and as
 * rotations, since different triples can mean the same turn. The parenting test uses a parent that
 * is moved, turned and scaled at once, so a mistake in any one of the three shows in the expected
 * positions.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"

using namespace pincut;

namespace {

// Equal as rotations (q and -q are the same turn).
::testing::AssertionResult SameRotation(quat a, quat b) {
  // The dot product of two unit quaternions is the cosine of half the angle between them, so the
  // limit below lets through a difference of about 0.16 degrees.
  const float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
  if (d > 1 - 1e-6f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ, |dot| = " << d;
}

void ExpectVec(vec3 actual, vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Angles are in degrees: `in` is what the test sets, `readBack` the triple it expects to get,
// which may differ from `in` and still be the same turn.
struct EulerCase {
  vec3 in;
  vec3 readBack;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackTheSameTurnInRange) {
  const EulerCase& c = GetParam();
  Scene scene;
  Transform* t = scene.CreateObject("o")->transform();
  t->SetLocalEulerAngles(c.in);
  const vec3 e = t->localEulerAngles();
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(e[i], 0.0f);
    EXPECT_LT(e[i], 360.0f);
  }
  // Twenty times looser than the default tolerance, as the angles have been through a quaternion
  // in float and back.
  ExpectVec(e, c.readBack, 2e-3f);
  EXPECT_TRUE(SameRotation(EulerToQuat(e), EulerToQuat(c.in)));
  // World and local agree for a root.
  ExpectVec(t->eulerAngles(), e, 1e-4f);
}

// For x past the vertical the expected triple is 180 - x with y and z turned by 180: 120 reads as
// 60, 180, 180 and 90.5 as 89.5, 180, 180.
INSTANTIATE_TEST_SUITE_P(Table, EulerRoundTrip,
                         ::testing::Values(
                             // The camera's pose in front of a level.
                             EulerCase{{12.138f, 0, 0}, {12.138f, 0, 0}}, EulerCase{{0, 0, 0}, {0, 0, 0}},
                             EulerCase{{30, 45, 60}, {30, 45, 60}},
                             // Negative and beyond a turn come back in [0, 360).
                             EulerCase{{-30, 0, 0}, {330, 0, 0}}, EulerCase{{0, -90, 0}, {0, 270, 0}},
                             EulerCase{{-10, -20, -30}, {350, 340, 330}}, EulerCase{{370, 400, 725}, {10, 40, 5}},
                             EulerCase{{0, 720, 0}, {0, 0, 0}},
                             // x past the vertical reads as the other triple of the same turn.
                             EulerCase{{120, 0, 0}, {60, 180, 180}}, EulerCase{{0, 0, 180}, {0, 0, 180}},
                             // Close to and at the vertical.
                             EulerCase{{89.5f, 30, 40}, {89.5f, 30, 40}}, EulerCase{{-89.5f, 10, 20}, {270.5f, 10, 20}},
                             EulerCase{{90.5f, 0, 0}, {89.5f, 180, 180}}, EulerCase{{90, 30, 0}, {90, 30, 0}},
                             EulerCase{{270, 10, 0}, {270, 10, 0}}));

TEST(Transform, SetParentKeepsTheWorldPoseOrTheLocalValues) {
  Scene scene;
  Transform* parent = scene.CreateObject("parent")->transform();
  parent->SetLocalPosition({1, 2, 3});
  parent->SetLocalEulerAngles({0, 90, 0});
  parent->SetLocalScale(vec3(2));
  Transform* a = scene.CreateObject("a")->transform();
  a->SetLocalPosition({5, 0, 0});
  a->SetLocalEulerAngles({0, 0, 30});
  Transform* b = scene.CreateObject("b")->transform();
  b->SetLocalPosition({5, 0, 0});

  // With true the local values are worked out anew. The offset from the parent is (5, 0, 0) - (1,
  // 2, 3) = (4, -2, -3), turned back it is (3, -2, 4), and halved for the parent's scale of 2 it
  // is (1.5, -1, 2).
  a->SetParent(parent, true);
  ExpectVec(a->position(), {5, 0, 0});
  EXPECT_TRUE(SameRotation(a->rotation(), EulerToQuat({0, 0, 30})));
  ExpectVec(a->lossyScale(), vec3(1));
  ExpectVec(a->localPosition(), {1.5f, -1, 2});  // (4, -2, -3) turned back by -90 about y, halved

  b->SetParent(parent, false);
  ExpectVec(b->localPosition(), {5, 0, 0});
  // The local (5, 0, 0) doubles to (10, 0, 0), turns by 90 about y to (0, 0, -10), and added to
  // the parent's (1, 2, 3) gives (1, 2, -7).
  ExpectVec(b->position(), {1, 2, -7});

  // Back to the root keeps the world pose too.
  a->SetParent(nullptr, true);
  ExpectVec(a->position(), {5, 0, 0});
  // b is still under the parent, so the roots are the parent and a, which joins at the end of the
  // list.
  ASSERT_EQ(scene.roots().size(), 2u);
  EXPECT_EQ(scene.roots()[1]->name, "a");

  // Moving the parent carries its children.
  parent->SetPosition({11, 2, 3});
  ExpectVec(b->position(), {11, 2, -7});
}

TEST(Transform, SetParentRefusesACycle) {
  Scene scene;
  Transform* a = scene.CreateObject("a")->transform();
  Transform* b = scene.CreateObject("b", a)->transform();
  // b is already a's child, so this call must leave both links as they were.
  a->SetParent(b);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
}

TEST(Transform, FindWalksAPathOfChildNamesInactiveOnesIncluded) {
  Scene scene;
  Transform* root = scene.CreateObject("Canvas")->transform();
  Transform* panel = scene.CreateObject("Panel", root)->transform();
  Transform* button = scene.CreateObject("Button", panel)->transform();
  panel->gameObject()->SetActive(false);

  EXPECT_EQ(root->Find("Panel"), panel);
  EXPECT_EQ(root->Find("Panel/Button"), button);
  EXPECT_EQ(root->Find("Button"), nullptr) << "a path, not a search";
  EXPECT_EQ(root->Find("Panel/Missing"), nullptr);
  EXPECT_EQ(scene.Find("Canvas"), root->gameObject());
  EXPECT_EQ(scene.Find("Canvas/Panel/Button"), nullptr) << "the scene finds active objects only";
  panel->gameObject()->SetActive(true);
  EXPECT_EQ(scene.Find("Canvas/Panel/Button"), button->gameObject());
  // A bare name finds an object at any depth of the scene, whereas Transform::Find starts at its
  // own direct children.
  EXPECT_EQ(scene.Find("Button"), button->gameObject());
}

TEST(Transform, SiblingIndexOrdersChildrenAndRoots) {
  Scene scene;
  Transform* p = scene.CreateObject("p")->transform();
  Transform* a = scene.CreateObject("a", p)->transform();
  Transform* b = scene.CreateObject("b", p)->transform();
  Transform* c = scene.CreateObject("c", p)->transform();
  EXPECT_EQ(b->GetSiblingIndex(), 1);

  // The order goes from a, b, c to b, c, a; moving c to 0 further down then makes it c, b, a.
  a->SetAsLastSibling();
  EXPECT_EQ(p->GetChild(0), b);
  EXPECT_EQ(p->GetChild(1), c);
  EXPECT_EQ(p->GetChild(2), a);
  EXPECT_EQ(a->GetSiblingIndex(), 2);

  c->SetSiblingIndex(0);
  EXPECT_EQ(p->GetChild(0), c);
  EXPECT_EQ(b->GetSiblingIndex(), 1);
  EXPECT_EQ(p->GetChild(3), nullptr);

  Transform* q = scene.CreateObject("q")->transform();
  // Roots are numbered like children, in order of creation: p is 0 and q is 1 until q moves to the
  // front and pushes p back.
  EXPECT_EQ(q->GetSiblingIndex(), 1);
  q->SetSiblingIndex(0);
  EXPECT_EQ(scene.roots()[0]->name, "q");
  EXPECT_EQ(p->GetSiblingIndex(), 1);
}

}  // namespace
