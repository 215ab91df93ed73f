/*
 * Steps a small physics scene with a heavy ball on a rope and checks that the rope keeps its
 * length, lets go when cut, follows its level root and reports bad settings. Most cases build the
 * scene with MakeHang, step it until the rope settles, change something, and then compare the
 * ball's height with DiscreteDrop for free fall or its distance from the hook for a held rope.
 * Cuts go through Tear, RemoveElements or both, followed by RebuildConstraintsFromElements before
 * the next step. The last two cases build their own hierarchy to check the solver's space and the
 * template errors.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "tests/engine/rope/RopeTestKit.h"

namespace pincut {
namespace {
using namespace testkit;

TEST(Rope, HoldsTheGameBallWithinItsLength) {
  PhysicsScene s;
  Hang h = MakeHang(s);
  ASSERT_TRUE(h.rope->isBuilt());
  ASSERT_EQ(h.rope->elements().size(), 20u);
  EXPECT_NEAR(h.rope->restLength(), 4, 1e-4);
  float settling = 0, resting = 0;
  for (int step = 1; step <= 500; ++step) {
    s.Step(1);
    // The first 50 steps are not judged. From step 51 the length may be off by 0.5% (0.02 on a
    // length of 4), and over the last 50 steps by 0.1% (0.004). The absolute value makes slack
    // count as well as stretch.
    if (step > 50) settling = std::max(settling, std::abs(h.Stretch()));
    if (step > 450) resting = std::max(resting, std::abs(h.Stretch()));
  }
  EXPECT_LE(settling, 0.005f);
  EXPECT_LE(resting, 0.001f);
  // Hook height less rope length less the ball's scaled radius (1 x 1.1) puts the centre at 4.9.
  EXPECT_NEAR(Pos(h.ball).y, 10 - 4 - 1.1f, 0.02f);
}

TEST(Rope, HoldsASwingingBall) {
  PhysicsScene s;
  Hang h = MakeHang(s);
  s.Step(50);
  Body(h.ball)->SetVelocity(vec3(4, 0, 0));
  float worst = 0;
  for (int step = 0; step < 250; ++step) {
    s.Step(1);
    worst = std::max(worst, std::abs(h.Stretch()));
  }
  EXPECT_LE(worst, 0.005f);
  // It swung up to the side and is still on its rope.
  const float reach = glm::distance(Pos(h.ball), Pos(h.hook));
  // Rope length 4 plus radius 1.1, whatever direction the ball hangs in at this moment.
  EXPECT_NEAR(reach, 5.1f, 0.03f);
}

TEST(Rope, TearingDropsTheBallAsInFreeFall) {
  // The cut at the hook, one in the middle and the one next to the ball.
  for (int element : {0, 10, 19}) {
    SCOPED_TRACE(element);
    PhysicsScene s;
    Hang h = MakeHang(s);
    s.Step(100);
    const float y0 = Pos(h.ball).y;
    // The ball may still move a little after 100 steps, so the expected drop starts from this
    // speed and not from zero.
    const float v0 = Body(h.ball)->velocity().y;
    // Must be read before Tear, which gives the element a new particle1. The old index stays with
    // the part above the cut, the copy goes with the part below.
    const int32_t torn = h.rope->elements()[element].particle1;
    ASSERT_TRUE(h.rope->Tear(element));
    h.rope->RebuildConstraintsFromElements();
    const int32_t copy = h.rope->elements()[element].particle1;
    ASSERT_NE(copy, torn);
    const auto& w = h.solver->invMasses();
    if (element == 0) {
      // The hook keeps its particle; the copy below it is free, of ordinary mass.
      EXPECT_FLOAT_EQ(w[copy], 1 / h.rope->particleMass);
    } else {
      // Both halves share the mass of the split particle: half the mass each means twice the
      // inverse mass.
      EXPECT_FLOAT_EQ(w[copy], 2 / h.rope->particleMass);
      EXPECT_FLOAT_EQ(w[torn], 2 / h.rope->particleMass);
    }
    s.Step(25);
    EXPECT_NEAR(Pos(h.ball).y, y0 - DiscreteDrop(25, v0), 0.01f);
    // What stays above the cut still hangs from the hook.
    if (element > 0) {
      // Elements are 0.2 long, so the upper end of the cut rests at 8 for element 10 and at 6.2
      // for element 19.
      EXPECT_NEAR(h.solver->WorldPosition(torn).y, 10 - 0.2f * element, 0.05f);
    }
  }
}

TEST(Rope, GameCutKeepsTheHookEndAndDropsTheRest) {
  PhysicsScene s;
  Hang h = MakeHang(s);
  s.Step(100);
  const int cut = 12;
  h.rope->Tear(cut);
  // Removes 20 - 12 = 8 elements, from the cut down to the ball.
  h.rope->RemoveElements(cut, int(h.rope->elements().size()) - cut);
  h.rope->RebuildConstraintsFromElements();
  ASSERT_EQ(h.rope->elements().size(), size_t(cut));
  const float y0 = Pos(h.ball).y;
  s.Step(25);
  EXPECT_NEAR(Pos(h.ball).y, y0 - DiscreteDrop(25), 0.01f);
  std::vector<vec3> drawn;
  h.rope->ElementWorldPositions(drawn);
  // Each element yields both its end points, so 12 elements give 24, the last of them at 10 - 2.4
  // = 7.6.
  ASSERT_EQ(drawn.size(), size_t(2 * cut));
  EXPECT_NEAR(drawn.front().y, 10, 1e-4);
  EXPECT_NEAR(drawn.back().y, 10 - 0.2f * cut, 0.05f);
}

TEST(Rope, VOfTwoRopesHoldsThenSwingsOnOne) {
  PhysicsScene s;
  SceneObject* level = s.Object("Level", vec3(0));
  RopeSolver* solver = level->AddComponent<RopeSolver>();
  (void)solver;
  const vec3 centre(0, 5, 0);
  SceneObject* ball = GameBall(s, centre, level->transform());
  Rope* ropes[2];
  SceneObject* hooks[2];
  for (int i = 0; i < 2; ++i) {
    const vec3 top(i == 0 ? -3.0f : 3.0f, 10, 0);
    hooks[i] = s.Object("Hook", top, level->transform());
    // The rope ends on the ball's surface, 1.1 from its centre. The hook is sqrt(9 + 25) = 5.83
    // away, so each rope is about 4.73 long.
    const vec3 end = centre + glm::normalize(top - centre) * 1.1f;
    ropes[i] = MakeRope(s, level->transform(), top, end, 20,
                        {{0, hooks[i]->transform(), RopeAttachmentType::Fixed},
                         {-1, ball->transform(), RopeAttachmentType::Dynamic}});
  }
  float worst = 0;
  for (int step = 1; step <= 150; ++step) {
    s.Step(1);
    if (step > 50)
      for (Rope* r : ropes) worst = std::max(worst, std::abs(r->CurrentLength() / r->restLength() - 1));
  }
  EXPECT_LE(worst, 0.005f);
  EXPECT_NEAR(Pos(ball).x, 0, 0.01f);
  EXPECT_NEAR(Pos(ball).y, 5, 0.03f);

  ropes[0]->Tear(10);
  ropes[0]->RemoveElements(10, 10);
  ropes[0]->RebuildConstraintsFromElements();
  // The remaining rope lets the centre move on a circle of radius 4.73 + 1.1 = 5.83 around its
  // hook.
  const float length = ropes[1]->restLength() + 1.1f;
  float farthest = 0, maxX = 0;
  for (int step = 0; step < 100; ++step) {
    s.Step(1);
    farthest = std::max(farthest, glm::distance(Pos(ball), Pos(hooks[1])));
    maxX = std::max(maxX, Pos(ball).x);
  }
  EXPECT_LE(farthest, length * 1.005f);
  EXPECT_GT(maxX, 3.0f);  // swung across below the remaining hook
}

TEST(Rope, RemovedElementsLeaveTheirParticlesUnsimulated) {
  PhysicsScene s;
  Hang h = MakeHang(s);
  s.Step(50);
  const std::vector<int32_t> particles = h.rope->particles();
  // There is no Tear here. Elements 0 to 4 remain and use particles 0 to 5; particles 6 to 20 no
  // longer belong to an element.
  h.rope->RemoveElements(5, 15);
  h.rope->RebuildConstraintsFromElements();
  ASSERT_EQ(h.rope->elements().size(), 5u);
  std::vector<vec4> before(h.solver->positions());
  const float y0 = Pos(h.ball).y;
  s.Step(50);
  for (int i = 0; i <= 20; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(h.solver->IsSimulated(particles[i]), i <= 5);
    if (i > 5) {
      // Exact equality: a particle out of the simulation must not move at all, not even under
      // gravity.
      EXPECT_EQ(h.solver->positions()[particles[i]], before[particles[i]]);
    }
  }
  EXPECT_NEAR(Pos(h.ball).y, y0 - DiscreteDrop(50, 0), 0.02f);
}

TEST(Rope, MovingTheLevelRootMovesTheRope) {
  PhysicsScene s;
  Hang h = MakeHang(s);
  s.Step(100);
  std::vector<vec3> before, after;
  h.rope->ElementWorldPositions(before);
  const std::vector<vec4> local(h.solver->positions());
  h.level->transform()->SetPosition(vec3(50, 0, 0));
  h.rope->ElementWorldPositions(after);
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(glm::distance(after[i], before[i] + vec3(50, 0, 0)), 0, 1e-4);
  // The solver stores positions relative to the root, so moving the root changes no particle, only
  // the conversion to world space.
  EXPECT_EQ(h.solver->positions(), local);
  s.Step(100);
  EXPECT_NEAR(Pos(h.ball).x, 50, 0.01f);
  EXPECT_NEAR(Pos(h.ball).y, 10 - 4 - 1.1f, 0.03f);
  EXPECT_LE(std::abs(h.Stretch()), 0.001f);
}

TEST(Rope, DeactivatingItsObjectLetsGo) {
  PhysicsScene s;
  Hang h = MakeHang(s);
  s.Step(150);  // long enough for the hanging ball to fall asleep
  h.rope->gameObject()->SetActive(false);
  const float y0 = Pos(h.ball).y;
  s.Step(25);
  // A ball that stayed asleep would still be at y0, so this also checks that letting go wakes it.
  EXPECT_NEAR(Pos(h.ball).y, y0 - DiscreteDrop(25), 0.01f);
  for (int32_t p : h.rope->particles()) EXPECT_FALSE(h.solver->IsSimulated(p));
}

TEST(Rope, ParticlesLiveInTheLevelRootsSpace) {
  PhysicsScene s;
  SceneObject* level = s.Object("Level", vec3(100, 0, 0));
  RopeSolver* solver = level->AddComponent<RopeSolver>();
  SceneObject* item = s.Object("Item", vec3(105, 0, 0), level->transform());
  SceneObject* holder = s.Object("Holder", vec3(105, 2, 0), item->transform());
  Rope* rope = MakeRope(s, holder->transform(), vec3(0), vec3(0, -2, 0), 4, {});
  holder->transform()->SetPosition(vec3(105, 2, 0));
  ASSERT_EQ(rope->solver(), solver);
  // The holder is at world (105, 2, 0) and the root at (100, 0, 0), so the start is stored as (5,
  // 2, 0): relative to the solver's object, not to the rope's own parent.
  EXPECT_EQ(vec3(solver->positions()[rope->elements()[0].particle1]), vec3(5, 2, 0));
  EXPECT_EQ(rope->ParticleWorldPosition(rope->elements()[0].particle1), vec3(105, 2, 0));
}

TEST(Rope, BuildsFromResolutionAndReportsBadTemplateData) {
  PhysicsScene s;
  SceneObject* level = s.Object("Level", vec3(0));
  level->AddComponent<RopeSolver>();
  SceneObject* hook = s.Object("Hook", vec3(0), level->transform());
  {
    SceneObject* o = s.scene.CreateObject("R", level->transform());
    o->SetActive(false);
    Rope* r = o->AddComponent<Rope>();
    // Counts elements per unit of length: 5 x 4 = 20, with particleCount left at its default.
    r->resolution = 5;
    r->end = vec3(0, -4, 0);
    o->SetActive(true);
    EXPECT_EQ(r->elements().size(), 20u);
  }
  // The error is a piece of the expected log text. A missing solver or bad particle settings
  // prevent the build, while a bad attachment is reported and the rope is built all the same.
  struct Row {
    const char* error;
    std::function<void(Rope&)> setup;
    bool built;
  } rows[] = {
      {"no RopeSolver", [](Rope& r) { r.particleCount = 5; }, false},
      {"needs particleCount", [](Rope& r) { r.particleCount = 1; }, false},
      {"particleMass must be positive", [](Rope& r) { r.particleCount = 5, r.particleMass = 0; }, false},
      {"names particle 9 of 5",
       [&](Rope& r) {
         r.particleCount = 5;
         r.attachments = {{9, hook->transform(), RopeAttachmentType::Fixed}};
       },
       true},
      {"has no target",
       [](Rope& r) {
         r.particleCount = 5;
         r.attachments = {{0, nullptr, RopeAttachmentType::Fixed}};
       },
       true},
      {"has no RigidBody; held as fixed",
       [&](Rope& r) {
         r.particleCount = 5;
         r.attachments = {{0, hook->transform(), RopeAttachmentType::Dynamic}};
       },
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.error);
    LogCapture log;
    // Picks the row by its text, so the two strings must change together. Only this rope gets no
    // parent and so has no solver above it.
    const bool orphan = std::string(row.error) == "no RopeSolver";
    SceneObject* o = s.scene.CreateObject("Bad", orphan ? nullptr : level->transform());
    o->SetActive(false);
    Rope* r = o->AddComponent<Rope>();
    row.setup(*r);
    // Activation builds the rope, so the faulty values must be set and the log capture open before
    // this line.
    o->SetActive(true);
    EXPECT_TRUE(log.Contains(LogChannel::Error, row.error));
    EXPECT_EQ(r->isBuilt(), row.built);
    // The scene must also get through a step with the faulty rope in it, built or not.
    s.Step(1);
  }
}

}  // namespace
}  // namespace pincut
