#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/rope/RopeCollision.h"
#include "tests/engine/rope/RopeTestKit.h"

namespace pincut {
namespace {
using namespace testkit;
using Kind = ColliderShape::Kind;

WorldShape Shape(Kind kind, vec3 at = vec3(0)) {
  WorldShape s;
  s.kind = kind;
  s.position = at;
  s.radius = 0.5f;
  s.halfExtents = vec3(1, 0.5f, 2);
  s.halfHeight = 1;
  s.direction = 1;
  return s;
}

struct PushRow {
  const char* what;
  WorldShape shape;
  vec3 from;
  bool pushed;
  vec3 to, normal;
};

TEST(RopeCollision, PushesAPointOutOfEachShapeThroughItsNearestSurface) {
  constexpr float r = 0.1f;
  WorldShape turned = Shape(Kind::Box, vec3(5, 0, 0));
  turned.rotation = glm::angleAxis(3.14159265f / 2, vec3(0, 0, 1));  // its 1 m half-width now along y
  const PushRow rows[] = {
      {"sphere, inside", Shape(Kind::Sphere), vec3(0.2f, 0, 0), true, vec3(0.6f, 0, 0), vec3(1, 0, 0)},
      {"sphere, within the radius", Shape(Kind::Sphere), vec3(0, 0.55f, 0), true, vec3(0, 0.6f, 0), vec3(0, 1, 0)},
      {"sphere, clear", Shape(Kind::Sphere), vec3(0, 0.7f, 0), false, vec3(0, 0.7f, 0), vec3(0)},
      {"box, inside near the top", Shape(Kind::Box), vec3(0.1f, 0.4f, 0.3f), true, vec3(0.1f, 0.6f, 0.3f),
       vec3(0, 1, 0)},
      {"box, inside near the far end", Shape(Kind::Box), vec3(0, 0, -1.9f), true, vec3(0, 0, -2.1f), vec3(0, 0, -1)},
      {"box, beside an edge", Shape(Kind::Box), vec3(1.05f, 0.55f, 0), true,
       vec3(1, 0.5f, 0) + glm::normalize(vec3(1, 1, 0)) * 0.1f, glm::normalize(vec3(1, 1, 0))},
      {"box, clear", Shape(Kind::Box), vec3(0, 0.65f, 0), false, vec3(0, 0.65f, 0), vec3(0)},
      {"turned box", turned, vec3(5, 0.9f, 0), true, vec3(5, 1.1f, 0), vec3(0, 1, 0)},
      {"capsule, by its side", Shape(Kind::Capsule), vec3(0.3f, 0.8f, 0), true, vec3(0.6f, 0.8f, 0), vec3(1, 0, 0)},
      {"capsule, over its cap", Shape(Kind::Capsule), vec3(0, 1.4f, 0), true, vec3(0, 1.6f, 0), vec3(0, 1, 0)},
      {"cylinder, by its side", Shape(Kind::Cylinder), vec3(0, 0.2f, 0.45f), true, vec3(0, 0.2f, 0.6f), vec3(0, 0, 1)},
      {"cylinder, under its base", Shape(Kind::Cylinder), vec3(0.1f, -0.95f, 0), true, vec3(0.1f, -1.1f, 0),
       vec3(0, -1, 0)},
      {"cylinder, clear of its rim", Shape(Kind::Cylinder), vec3(0.58f, 1.08f, 0), false, vec3(0.58f, 1.08f, 0),
       vec3(0)},
  };
  for (const PushRow& row : rows) {
    SCOPED_TRACE(row.what);
    vec3 p = row.from, n(0);
    EXPECT_EQ(PushOut(row.shape, r, p, n), row.pushed);
    EXPECT_NEAR(glm::distance(p, row.to), 0, 1e-4) << p.x << " " << p.y << " " << p.z;
    if (row.pushed) {
      EXPECT_NEAR(glm::distance(n, row.normal), 0, 1e-4);
    }
  }
}

TEST(RopeCollision, ABoxThatRanOverAPointPushesItBackOutTheWayItCameIn) {
  // Nearer the top face, but it came in through the left one as the box moved onto it.
  const WorldShape box = Shape(Kind::Box);
  const struct {
    vec3 before;
    vec3 to, normal;
  } rows[] = {
      {vec3(-1.2f, 0.4f, 0), vec3(-1.1f, 0.4f, 0), vec3(-1, 0, 0)},  // from the left
      {vec3(-0.8f, 0.4f, 0), vec3(-0.8f, 0.6f, 0), vec3(0, 1, 0)},   // was inside already: nearest face
      {vec3(-1.5f, 1.5f, 0), vec3(-0.8f, 0.6f, 0), vec3(0, 1, 0)},   // over the corner: the top slab last
  };
  for (const auto& row : rows) {
    vec3 p(-0.8f, 0.4f, 0), n;
    ASSERT_TRUE(PushOut(box, 0.1f, p, n, &row.before));
    EXPECT_NEAR(glm::distance(p, row.to), 0, 1e-4) << p.x << " " << p.y;
    EXPECT_NEAR(glm::distance(n, row.normal), 0, 1e-4);
  }
}

TEST(RopeCollision, BoundsHoldEveryShapeTurnedAnyWay) {
  const quat turn = glm::normalize(quat(0.9f, 0.2f, -0.3f, 0.25f));
  for (Kind kind : {Kind::Sphere, Kind::Box, Kind::Capsule, Kind::Cylinder}) {
    WorldShape s = Shape(kind, vec3(1, 2, 3));
    s.rotation = turn;
    vec3 lo, hi;
    ShapeBounds(s, lo, hi);
    // Points on the shape's surface, found by pushing points from far around it.
    for (int i = 0; i < 200; ++i) {
      const float a = float(i) * 2.399f, z = 1 - 2 * (float(i) + 0.5f) / 200;
      const vec3 dir(std::cos(a) * std::sqrt(1 - z * z), std::sin(a) * std::sqrt(1 - z * z), z);
      vec3 p = s.position + dir * 0.01f, n;
      PushOut(s, 0, p, n);
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, lo - 1e-4f)) && glm::all(glm::lessThanEqual(p, hi + 1e-4f)))
          << int(kind) << " at " << p.x << " " << p.y << " " << p.z;
    }
  }
}

// A 6 m rope across two hooks 6 m apart, 2 m above a wide box; the cut at
// the right hook lets it swing down from the left one onto the box.
struct Drape {
  SceneObject* level;
  RopeSolver* solver;
  Rope* rope;
  static constexpr float kTop = 8;
  static constexpr float kLeft = -1.5f, kRight = 4.5f;

  explicit Drape(PhysicsScene& s, bool collide = true) {
    level = s.Object("Level", vec3(0));
    solver = level->AddComponent<RopeSolver>();
    solver->collide = collide;
    SceneObject* a = s.Object("HookA", vec3(-3, 10, 0), level->transform());
    SceneObject* b = s.Object("HookB", vec3(3, 10, 0), level->transform());
    s.StaticBox(vec3(1.5f, kTop - 0.5f, 0), vec3(kRight - kLeft, 1, 2), level->transform());
    rope = MakeRope(s, level->transform(), vec3(-3, 10, 0), vec3(3, 10, 0), 30,
                    {{0, a->transform(), RopeAttachmentType::Fixed}, {-1, b->transform(), RopeAttachmentType::Fixed}});
    rope->thickness = 0.2f;
    rope->RebuildConstraintsFromElements();
  }
  vec3 End() const { return rope->ParticleWorldPosition(rope->elements().back().particle2); }
  // The lowest particle over the box.
  float LowestOver() const {
    float y = 1e9f;
    for (int32_t p : rope->particles()) {
      const vec3 at = rope->ParticleWorldPosition(p);
      if (at.x > kLeft && at.x < kRight) y = std::min(y, at.y);
    }
    return y;
  }
};

TEST(RopeCollision, ACutEndFallsOntoTheBoxBelowAndRestsThere) {
  PhysicsScene s;
  Drape d(s);
  s.Step(5);
  // Cut at the right hook: the last element's free end drops.
  const int last = int(d.rope->elements().size()) - 1;
  d.rope->RemoveElements(last, 1);
  float lowest = 1e9f;
  for (int i = 0; i < 200; ++i) {
    s.Step(1);
    lowest = std::min(lowest, d.LowestOver());
  }
  const vec3 end = d.End();
  EXPECT_GE(lowest, Drape::kTop) << "a particle over the box fell to y " << lowest << ", below its top at "
                                 << Drape::kTop;
  EXPECT_NEAR(end.y, Drape::kTop + 0.1f, 0.05f)
      << "the cut end should rest on the box top at " << Drape::kTop << " (at its half thickness), it is at " << end.y;
  EXPECT_GT(end.x, Drape::kLeft) << "the end should lie on the box, not beside it";
  EXPECT_LT(end.x, Drape::kRight) << "the end should lie on the box, not beside it";
  // Still at rest a second later.
  s.Step(50);
  EXPECT_NEAR(glm::distance(d.End(), end), 0, 0.05f) << "the end slid off its rest on the box";
}

TEST(RopeCollision, WithCollisionsOffTheCutEndPassesThrough) {
  PhysicsScene s;
  Drape d(s, false);
  s.Step(5);
  d.rope->RemoveElements(int(d.rope->elements().size()) - 1, 1);
  s.Step(200);
  EXPECT_LT(d.End().y, Drape::kTop - 1);
}

TEST(RopeCollision, AHangingBallsRopeIsNotPushedByItsOwnBall) {
  // The rope ends at the ball's surface and its collision radius reaches into
  // the ball: only ignoring the ball it is tied to keeps the hang unstretched.
  PhysicsScene s;
  Hang h = MakeHang(s);
  float worst = 0;
  for (int step = 1; step <= 200; ++step) {
    s.Step(1);
    if (step > 50) worst = std::max(worst, std::abs(h.Stretch()));
  }
  EXPECT_LE(worst, 0.005f);
  EXPECT_NEAR(Pos(h.ball).y, 10 - 4 - 1.1f, 0.02f);
}

TEST(RopeCollision, ASwingingRopeWrapsRoundAPostInsteadOfPassingIt) {
  // A ball swings its rope into a static post below the hook; the rope must
  // bend round it, so no particle is ever inside the post.
  PhysicsScene s;
  Hang h = MakeHang(s);
  SceneObject* post = s.Object("Post", vec3(1.5f, 8, 0), h.level->transform());
  auto* c = post->AddComponent<CylinderCollider>();
  c->SetRadius(0.2f);
  c->SetHeight(4);
  c->SetDirection(2);
  s.Step(1);
  Body(h.ball)->SetVelocity(vec3(6, 0, 0));
  float deepest = 0;
  for (int step = 0; step < 100; ++step) {
    s.Step(1);
    for (int32_t p : h.rope->particles()) {
      if (!h.solver->IsSimulated(p)) continue;
      const vec3 at = h.rope->ParticleWorldPosition(p);
      const float inside = 0.2f - glm::length(vec2(at.x - 1.5f, at.y - 8));
      deepest = std::max(deepest, inside);
    }
  }
  EXPECT_LE(deepest, 0.02f) << "a particle was " << deepest << " inside the post";
}

}  // namespace
}  // namespace pincut
