// A rope shown while the ball it holds is already moving: a circle hooks a
// falling ball on a rope that was hidden till then. The rope may jerk the ball
// (it is inextensible) but never give it energy it did not have.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <sstream>

#include "tests/engine/rope/RopeTestKit.h"

namespace pincut {
namespace {
using namespace testkit;

// Kinetic (both kinds) and potential energy of a body.
float Energy(RigidBody* body) {
  const btRigidBody* b = body->bulletBody();
  const float m = 1.0f / b->getInvMass();
  const btVector3 v = b->getLinearVelocity(), w = b->getAngularVelocity();
  const btMatrix3x3 inertia = b->getInvInertiaTensorWorld().inverse();
  const float spin = 0.5f * float(w.dot(inertia * w));
  return 0.5f * m * float(v.length2()) + spin + m * kG * float(b->getCenterOfMassPosition().y());
}

struct ShowCase {
  const char* what;
  bool builtHidden;  // built with the level (ball far above), then hidden; else built when shown
  float showBelow;   // the rope is shown once the ball's centre falls below this height
};

TEST(RopeActivation, ARopeShownOnAFallingBallGivesItNoEnergy) {
  // The hook is up and to the right of the ring; the rope is drawn from the hook
  // to the ring, 5.66 long, and ends on the ball.
  const vec3 hookAt(4, 4, 0), ring(0, 0, 0);
  const float length = glm::distance(hookAt, ring);
  const ShowCase cases[] = {
      {"built hidden, shown as the ball reaches the ring", true, 2.1f},
      {"built when shown, as the ball reaches the ring", false, 2.1f},
      // Shown late: the ball is already 1.5 beyond the rope's reach.
      {"built hidden, shown past the rope's reach", true, -2.0f},
      {"built when shown, past the rope's reach", false, -2.0f},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsScene s;
    SceneObject* level = s.Object("Level", vec3(0));
    level->AddComponent<RopeSolver>();
    SceneObject* hook = s.Object("Hook", hookAt, level->transform());
    // Dropped from rest 9 above the ring: over 11 m/s when it gets there.
    SceneObject* ball = GameBall(s, vec3(0, 9, 0), level->transform());
    SceneObject* o = s.scene.CreateObject("OpenRope", level->transform());
    o->SetActive(false);
    Rope* rope = o->AddComponent<Rope>();
    rope->particleCount = 21;
    rope->start = hookAt;
    rope->end = ring;
    rope->attachments = {{0, hook->transform(), RopeAttachmentType::Fixed},
                         {-1, ball->transform(), RopeAttachmentType::Dynamic}};
    if (c.builtHidden) {
      o->SetActive(true);
      o->SetActive(false);
    }
    RigidBody* body = Body(ball);
    int guard = 0;
    while (Pos(ball).y > c.showBelow && ++guard < 200) s.Step(1);
    const float speed = glm::length(body->velocity());
    ASSERT_GT(speed, 10.0f);
    o->SetActive(true);
    ASSERT_TRUE(rope->isBuilt());

    // Shown too short to reach, it is as long as the gap.
    const float reach = std::max(length, rope->restLength());
    const float e0 = Energy(body);
    const float kinetic0 = 0.5f * 10 * speed * speed;
    float gained = 0, farthest = 0, highest = -100, fastestUp = 0;
    for (int step = 0; step < 150; ++step) {
      s.Step(1);
      gained = std::max(gained, Energy(body) - e0);
      highest = std::max(highest, Pos(ball).y);
      fastestUp = std::max(fastestUp, body->velocity().y);
      if (step >= 25) farthest = std::max(farthest, glm::distance(Pos(ball), hookAt));
    }
    std::ostringstream figures;
    figures << "shown at " << speed << " m/s; energy gained " << gained << " J of " << kinetic0
            << " J kinetic; highest " << highest << "; fastest upward " << fastestUp << " m/s; farthest from the hook "
            << farthest << " (rope " << reach << " + ball 1.1)";
    // A pendulum keeps its energy at best; a jerk on the rope only loses some.
    EXPECT_LE(gained, 0.02f * kinetic0) << figures.str();
    // The ball hangs on the rope, within its length and the ball's radius.
    EXPECT_LE(farthest, reach + 1.1f + 0.1f) << figures.str();
  }
}

}  // namespace
}  // namespace pincut
