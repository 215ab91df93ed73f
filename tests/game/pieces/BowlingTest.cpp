/*
 * Checks when a pin counts as knocked over and when its body is let go. A pin remembers where it
 * stood and compares its place with that at intervals of 30 physics steps, adding one to the
 * level's count the first time it is far enough away. Its body is released either by itself after
 * a short settling time or, for a frozen pin, by a ball entering the gate that lists it.
 */
#include "game/pieces/Block_X.h"
#include "game/pieces/Bowling.h"
#include "tests/game/GameFixture.h"

namespace pincut::gametest {
namespace {

constexpr float kStep = 0.02f;  // one frame, one physics step

class BowlingTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    MakeGame();
    Frame();
  }
  // A pin at the world origin (where 0.6 is exact), reporting to the level.
  Bowling* MakePin(bool frozen, vec3 at = vec3(0)) {
    return Configured<Bowling>("Target (9)", [&](Bowling& b) {
      b.gameObject()->tag = "Target";
      b.transform()->SetPosition(at);
      b.isKinematicUntil = frozen;
      b.gameObject()->AddComponent<RigidBody>();
      Object("Body", b.transform())->AddComponent<BoxCollider>()->SetSize(vec3(0.6f, 2, 0.6f));
    });
  }
  int knocked() const { return level()->NowPassLevelNum; }
};

TEST_F(BowlingTest, APinCountsFromSixTenthsAtItsNextTest) {
  struct Row {
    float push;
    bool counts;
  };
  // The limit itself counts: 0.59 is too little, 0.6 is enough.
  for (Row row : {Row{0.59f, false}, Row{0.6f, true}, Row{3, true}}) {
    SCOPED_TRACE(row.push);
    level()->NowPassLevelNum = 0;
    Bowling* pin = MakePin(true);
    Frame(kStep);  // Start records where it stands; the first test is 30 steps on
    pin->transform()->SetPosition(vec3(row.push, 0, 0));
    // With the frame above this makes 29 steps, so the next one is the 30th.
    Frames(28, kStep);
    EXPECT_EQ(knocked(), 0) << "not before the 30th step";
    Frame(kStep);
    EXPECT_EQ(knocked(), row.counts ? 1 : 0);
    EXPECT_EQ(pin->knocked(), row.counts);
    Frames(120, kStep);
    EXPECT_EQ(knocked(), row.counts ? 1 : 0) << "counted once, or never";
    // Removed at once, so the next row's pin does not share its place.
    Scene::DestroyImmediate(pin->gameObject());
  }
}

TEST_F(BowlingTest, APinBackInPlaceByItsNextTestDoesNotCount) {
  Bowling* pin = MakePin(true);
  Frame(kStep);
  pin->transform()->SetPosition(vec3(1, 0, 0));
  Frames(20, kStep);
  // Moved back at step 21, before the test at step 30. A pin is judged only by where it stands at
  // a test, so the trip to 1 goes unseen.
  pin->transform()->SetPosition(vec3(0.1f, 0, 0));
  Frames(100, kStep);
  EXPECT_EQ(knocked(), 0);
  EXPECT_FALSE(pin->knocked());
}

TEST_F(BowlingTest, PinsSettleForThreeTenthsThenFallAndCount) {
  Bowling* pin = MakePin(false, vec3(30, 5, 0));  // nothing below it
  Frame(kStep);
  RigidBody* body = pin->GetComponent<RigidBody>();
  EXPECT_TRUE(body->isKinematic());
  // Stops short of the 0.3 s limit; the 0.1 s below passes it.
  RunFor(0.25);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(pin->transform()->position(), vec3(30, 5, 0));
  RunFor(0.1);
  EXPECT_FALSE(body->isKinematic());
  ASSERT_TRUE(RunUntil([&] { return pin->knocked(); }, 2)) << "a pin that falls off counts";
  EXPECT_EQ(knocked(), 1);
}

TEST_F(BowlingTest, AFrozenPinWaitsForABallThroughItsGate) {
  Bowling* pin = MakePin(true, vec3(30, 5, 0));
  Block_X* gate = Configured<Block_X>("Block_X", [&](Block_X& g) {
    // The gate frees the bodies in this list.
    g.allBowlings.push_back(pin->GetComponent<RigidBody>());
    SphereCollider* trigger = g.gameObject()->AddComponent<SphereCollider>();
    trigger->SetTrigger(true);
  });
  // Well past the 0.3 s after which an ordinary pin lets go.
  RunFor(1);
  EXPECT_TRUE(pin->GetComponent<RigidBody>()->isKinematic());
  EXPECT_FALSE(pin->knocked());

  SceneObject* crate = Object("Crate");
  gate->OnTriggerEnter(crate->AddComponent<BoxCollider>());
  EXPECT_TRUE(pin->GetComponent<RigidBody>()->isKinematic()) << "only a ball opens the gate";

  SceneObject* ball = Object("Ball");
  ball->tag = "Ball";
  gate->OnTriggerEnter(ball->AddComponent<SphereCollider>());
  EXPECT_FALSE(pin->GetComponent<RigidBody>()->isKinematic());
  EXPECT_TRUE(RunUntil([&] { return pin->knocked(); }, 2));
}

}  // namespace
}  // namespace pincut::gametest
