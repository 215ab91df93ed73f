/*
 * Checks how pieces that give or take pushes behave: the velocities they hand out, the sounds and
 * effects they start, and what a level reset restores. The fixture starts a game with a level, and
 * its builders put pieces, pins, balls and plain tagged objects into it. Most contacts are not
 * simulated: a test builds a Collision, calls the piece's handler itself and reads velocities,
 * Played() and effect counts. Tests that walk a table call SetUp and TearDown in the loop, so that
 * a row starts with a new level.
 */
#include "engine/physics/Collision.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "game/pieces/Ball.h"
#include "game/pieces/Balloon.h"
#include "game/pieces/BlueCube.h"
#include "game/pieces/Car.h"
#include "game/pieces/Puncher.h"
#include "game/pieces/QAddForceMenu.h"
#include "game/pieces/Roller.h"
#include "game/pieces/Spring.h"
#include "game/pieces/SpringBox.h"
#include "game/pieces/TNT.h"
#include "tests/game/GameFixture.h"

namespace pincut::gametest {
namespace {

using ::testing::ElementsAre;

// Far from the level's own pins, balls and floor.
const vec3 kAway(60, 30, 0);

// The tolerance holds for each axis on its own, not for the distance between the two points. The
// streamed letter tells which axis failed.
void ExpectNear(vec3 actual, vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

class ForcePiecesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    MakeGame();
    Frame();
    // The builders below dereference level(), so a missing level has to end the set-up here.
    ASSERT_NE(level(), nullptr);
  }

  // A piece of the current level, known to it as a level item.
  template <class T>
  T* Piece(const std::string& name, vec3 at, std::function<void(T&)> configure = nullptr) {
    T* piece = Configured<T>(
        name,
        [&](T& p) {
          p.transform()->SetPosition(at);
          // Runs after the position is set, so a caller's configure may still move or turn the
          // piece.
          if (configure) configure(p);
        },
        level()->transform());
    // The branch must be if constexpr: for a T not derived from LevelItem it is not compiled, so
    // such a piece needs no baseLevel member and is simply not registered.
    if constexpr (std::is_base_of_v<LevelItem, T>) {
      piece->baseLevel = level();
      level()->levelItems.push_back(Ref<LevelItem>(piece));
    }
    return piece;
  }
  TNT* MakeTNT(vec3 at) {
    TNT* tnt = Piece<TNT>("TNT", at, [](TNT& t) {
      t.gameObject()->tag = "TNT";
      // Half size, so that the fuse test can tell that the scale has become 1 by the time the TNT
      // is gone.
      t.transform()->SetLocalScale(vec3(0.5f));
      t.gameObject()->AddComponent<BoxCollider>();
    });
    return tnt;
  }
  // A body that only moves when pushed: no gravity, no drag.
  RigidBody* Body(SceneObject* o, float mass = 2, bool kinematic = false) {
    // With the default mass of 2 an impulse of 38 shows up as a velocity of 19, and the expected
    // values in the tests count on that. Blue cubes and the car start kinematic, and a push moves
    // them once that flag is cleared.
    RigidBody* body = o->AddComponent<RigidBody>();
    body->SetMass(mass);
    body->SetUseGravity(false);
    body->SetKinematic(kinematic);
    return body;
  }
  // A pin as levels carry it: the body on the pin, the collider on a child.
  RigidBody* Pin(const std::string& name, vec3 at, const std::string& material = "Pin_0") {
    SceneObject* pin = Object(name, level()->transform());
    pin->tag = "Target";
    pin->transform()->SetPosition(at);
    SceneObject* model = Object("Model", pin->transform());
    auto mat = std::make_shared<Material>();
    // The TNT table tells pins apart by this name: Pin_0 sets a TNT off, Pin_Gold does not.
    mat->name = material;
    model->AddComponent<MeshRenderer>()->materials.push_back(mat);
    Object("Body", pin->transform())->AddComponent<BoxCollider>();
    return Body(pin);
  }
  Ball* MakeBall(vec3 at, bool fixed = false, vec3 fixedForce = vec3(0)) {
    return Configured<Ball>(
        "Ball",
        [&](Ball& b) {
          b.gameObject()->tag = "Ball";
          b.transform()->SetPosition(at);
          b.isFixedForce = fixed;
          b.fixedForce = fixedForce;
          // Goes with the explicit mass of 2 that Body sets below. The blast test expects 20 / 2
          // for a ball and fails if another mass takes its place.
          b.isUnUseDefaultMass = true;
          Object("Skin", b.transform());
          Body(b.gameObject());
          b.gameObject()->AddComponent<SphereCollider>()->SetRadius(0.3f);
        },
        level()->transform());
  }
  // Stands in for a physics contact: one point with an upward normal, plus whatever collider and
  // body GetComponent finds on the other object. Fields not set here keep their defaults, so a
  // handler that starts to read more of the collision needs them filled in.
  static Collision HitOn(SceneObject* other, vec3 point = kAway) {
    Collision c;
    c.gameObject = other;
    c.collider = other->GetComponent<Collider>();
    c.rigidbody = other->GetComponent<RigidBody>();
    c.contacts.push_back({point, vec3(0, 1, 0)});
    return c;
  }
  // The default place is 20 units below kAway. A piece standing at kAway does not touch it, and a
  // blast there does not reach it: the blast test finds a body 9 units away unmoved.
  SceneObject* Thing(const std::string& name, const std::string& tag, vec3 at = kAway + vec3(0, -20, 0)) {
    SceneObject* o = Object(name, level()->transform());
    o->transform()->SetPosition(at);
    o->tag = tag;
    o->AddComponent<BoxCollider>();
    return o;
  }
  // Counts one clip in what Played() holds. Earlier sounds can still be in there, so a test that
  // goes on after a first bang compares with a count taken before the second.
  int Sounds(int clip) const {
    const auto played = Played();
    return int(std::count(played.begin(), played.end(), clip));
  }
  // Declares the parameter but adds no clips: the spring test watches the flag, not a movement.
  static Animator* AnimatorWithSpring(SceneObject* o) {
    Animator* a = o->AddComponent<Animator>();
    AnimatorParameter p;
    p.name = "isSpring";
    a->parameters.push_back(p);
    return a;
  }
};

// --- TNT --------------------------------------------------------------------

TEST_F(ForcePiecesTest, TntIsSetOffByBallsAndOrdinaryPinsOnly) {
  struct Row {
    const char* name;
    const char* tag;
    const char* material;
    bool armedBefore;  // false: already set off once
    bool blasts;
    std::vector<int> sounds;
    int dust;
  };
  // Clip 2 goes with a blast, and clip 1 joins it when a pin was the cause. Dust follows the name,
  // not the blast: "Block 3" gives dust alone, "Block 5" as a Pin_0 target gives blast and dust,
  // and "Block 4" shows that the gold material stops both.
  const Row kRows[] = {
      {"Ball", "Ball", "", true, true, {2}, 0},
      {"Ball", "Ball", "", false, false, {}, 0},
      {"Target (1)", "Target", "Pin_0", true, true, {2, 1}, 0},
      {"Target (1)", "Target", "Pin_Gold", true, false, {}, 0},
      {"Target (1)", "Target", "Pin_0", false, false, {}, 0},
      {"Block 3", "Untagged", "", true, false, {}, 1},
      {"Block 4", "Target", "Pin_Gold", true, false, {}, 0},  // a gold pin ends the reactions
      {"Block 5", "Target", "Pin_0", true, true, {2, 1}, 1},
      {"Wall", "Untagged", "", true, false, {}, 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(row.name) + " " + row.material);
    // googletest has already run SetUp before the body and runs TearDown once more after it, so
    // both have to bear being called twice in a row.
    SetUp();
    TNT* tnt = MakeTNT(kAway);
    if (!row.armedBefore) {
      // Sets the TNT off once, to show that a second hit does nothing. The wait after it is
      // shorter than the fuse, so the TNT is still standing when that hit comes.
      tnt->OnCollisionEnter(HitOn(Thing("Ball", "Ball")));
      RunFor(0.05);  // the first bang's sounds are over
      ASSERT_TRUE(tnt->blasted());
    }
    // The first explosion's effect may still be in the scene, so the row is judged by the
    // difference.
    const int explosionsBefore = Count("Effect/ExplosionEffect");
    std::vector<int> sounds = Played();  // the first bang may still be sounding
    sounds.insert(sounds.end(), row.sounds.begin(), row.sounds.end());
    // A Target needs a material to be judged by, so it is built as a pin. The std::string makes
    // this a comparison of text; == on two char pointers would compare addresses.
    SceneObject* other = row.tag == std::string("Target") ? Pin(row.name, kAway + vec3(0, -20, 0), row.material)->gameObject()
                                                           : Thing(row.name, row.tag);
    tnt->OnCollisionEnter(HitOn(other));
    EXPECT_EQ(Played(), sounds);
    EXPECT_EQ(Count("Effect/ExplosionEffect") - explosionsBefore, row.blasts ? 1 : 0);
    EXPECT_EQ(Count("Effect/NormalCollisionEffect"), row.dust);
    // A TNT set off beforehand already reports blasted(), whatever the second hit does, so the
    // flag says something about the row only for a fresh one.
    if (row.armedBefore) {
      EXPECT_EQ(tnt->blasted(), row.blasts);
    }
    TearDown();
  }
}

TEST_F(ForcePiecesTest, TntVanishesAfterItsFuseAndComesBackOnReset) {
  TNT* tnt = MakeTNT(kAway);
  tnt->OnCollisionEnter(HitOn(Thing("Ball", "Ball")));
  ExpectNear(Named("Effect/ExplosionEffect")->transform()->position(), kAway);
  // This check and the next bracket the fuse: the TNT is still active at 0.1 s and gone at 0.25 s.
  // The exact length in between is left open.
  RunFor(0.1);
  EXPECT_TRUE(tnt->gameObject()->activeSelf());
  RunFor(0.15);
  EXPECT_FALSE(tnt->gameObject()->activeSelf());
  EXPECT_EQ(tnt->transform()->localScale(), vec3(1));
  RunFor(3);
  EXPECT_EQ(Count("Effect/ExplosionEffect"), 0);

  level()->OnReset();
  EXPECT_TRUE(tnt->gameObject()->activeSelf());
  EXPECT_FALSE(tnt->blasted());

  // A reset in the middle of the fuse leaves the TNT standing.
  tnt->OnCollisionEnter(HitOn(Thing("Ball", "Ball")));
  RunFor(0.1);
  level()->OnReset();
  // Brings the time since the hit to 0.4 s, well past the end of the fuse. The TNT can only still
  // be active if the reset also cancelled the pending disappearance.
  RunFor(0.3);
  EXPECT_TRUE(tnt->gameObject()->activeSelf());
  EXPECT_FALSE(tnt->blasted());
}

TEST_F(ForcePiecesTest, BlastPushesPinsBallsAndBlueCubesByTheirRules) {
  // A default TNT has force 20 and roaids 5. The bodies around it stand at about 2 units, at 6 or
  // 7, and at 9, which separates a real push, being found without a push, and not being found.
  TNT* tnt = MakeTNT(kAway);
  RigidBody* nearPin = Pin("Target (7)", kAway + vec3(2, 0, 0));
  RigidBody* farPin = Pin("KingTarget", kAway + vec3(-6, 0, 0));
  Ball* nearBall = MakeBall(kAway + vec3(0, 2, 0));
  Ball* farFixedBall = MakeBall(kAway + vec3(0, -6, 0), true, vec3(0, 1, 0));
  // Blue cubes: the body and the piece on the cube, the tagged collider on a child.
  auto cube = [&](vec3 at, bool fixed) {
    BlueCube* c = Piece<BlueCube>("BlueCube", at, [&](BlueCube& b) {
      b.isFixedForce = fixed;
      b.fixedForce = vec3(0, 0, 0.5f);
      // Kinematic, as a cube that nothing has touched yet. The blast has to clear the flag before
      // its push can have an effect, and both cubes are checked for that.
      Body(b.gameObject(), 2, true);
    });
    Object("Shape", c->transform())->tag = "BlueCube";
    c->transform()->GetChild(0)->gameObject()->AddComponent<BoxCollider>();
    return c->GetComponent<RigidBody>();
  };
  RigidBody* nearCube = cube(kAway + vec3(-2, 0, 0), false);
  RigidBody* farFixedCube = cube(kAway + vec3(0, 7, 0), true);
  // The rock is as close as the pushed bodies but has no tag the blast knows. The body below has
  // the right tag but is too far away. Between them they show that tag and range both count.
  SceneObject* rock = Thing("Rock", "Untagged", kAway + vec3(1.5f, 1.5f, 0));
  RigidBody* rockBody = Body(rock);
  RigidBody* outside = Body(Thing("Ball", "Ball", kAway + vec3(9, 0, 0)));

  // No physics step runs between the blast and the checks, so the velocities are the bare result
  // of the push.
  tnt->Blast(false);

  // The size of a near push is not fixed here, just its direction away from the TNT.
  EXPECT_GT(nearPin->velocity().x, 0.1f);
  EXPECT_EQ(farPin->velocity(), vec3(0));  // found by the sphere, beyond the push
  EXPECT_GT(nearBall->GetComponent<RigidBody>()->velocity().y, 0.1f);
  // A fixed force ignores distance and direction: the ball stands 6 units below the TNT, beyond
  // the ordinary push, yet gets 20 * 1 / 2 = 10 upwards.
  ExpectNear(farFixedBall->GetComponent<RigidBody>()->velocity(), vec3(0, 20.0f / 2, 0));
  EXPECT_FALSE(nearCube->isKinematic());
  EXPECT_LT(nearCube->velocity().x, -0.1f);
  EXPECT_FALSE(farFixedCube->isKinematic());
  // The cube's own vector is scaled, not normalised: 20 * 0.5 / 2 = 5 along z, although the cube
  // stands straight above the TNT.
  ExpectNear(farFixedCube->velocity(), vec3(0, 0, 20.0f * 0.5f / 2));
  EXPECT_EQ(rockBody->velocity(), vec3(0));
  EXPECT_EQ(outside->velocity(), vec3(0));
  EXPECT_THAT(Played(), ElementsAre(2));
}

TEST_F(ForcePiecesTest, ChainLevelBlowsEveryTntWithTwoBangs) {
  level()->isBlastAllTNT = true;
  std::vector<TNT*> tnts;
  // Spaced 20 units apart, so that no blast reaches a neighbour and a TNT that blows does so
  // through the chain or its own hit.
  for (int i = 0; i < 3; ++i) tnts.push_back(MakeTNT(kAway + vec3(20.0f * float(i), 0, 0)));
  tnts[1]->OnCollisionEnter(HitOn(Thing("Ball", "Ball")));
  EXPECT_EQ(Sounds(2), 2);  // the chain's first TNT and the one that was hit
  // Three explosions from the chain, one for each TNT, and one more from the TNT that was hit: 3 +
  // 1 = 4.
  EXPECT_EQ(Count("Effect/ExplosionEffect"), 4);
  // Being blown by the chain does not set blasted(), which is why this TNT can still answer a hit
  // of its own below.
  EXPECT_FALSE(tnts[0]->blasted());
  EXPECT_TRUE(tnts[1]->blasted());

  // A second hit in the same level does not start the chain again.
  RunFor(0.05);
  const int bangsBefore = Sounds(2);
  tnts[0]->OnCollisionEnter(HitOn(Thing("Ball", "Ball")));
  EXPECT_EQ(Sounds(2) - bangsBefore, 1);
  // The 4 from before and a single new one. A restarted chain would have added three more.
  EXPECT_EQ(Count("Effect/ExplosionEffect"), 5);

  RunFor(0.3);
  for (TNT* t : tnts) EXPECT_FALSE(t->gameObject()->activeSelf());
}

TEST_F(ForcePiecesTest, WithoutChainOnlyTheHitTntGoesOff) {
  TNT* hit = MakeTNT(kAway);
  TNT* other = MakeTNT(kAway + vec3(20, 0, 0));
  level()->BlastAll();  // direct calls still blow all; only the flag routes a hit through it
  // One bang although two TNTs blow: in a chain the first one alone makes the sound.
  EXPECT_EQ(Sounds(2), 1);
  RunFor(0.3);
  // Brings both TNTs back, so that one missing at the end can only have gone through the hit that
  // follows.
  level()->OnReset();
  hit->OnCollisionEnter(HitOn(Thing("Ball", "Ball")));
  RunFor(0.3);
  EXPECT_FALSE(hit->gameObject()->activeSelf());
  EXPECT_TRUE(other->gameObject()->activeSelf());
}

// --- Spring -----------------------------------------------------------------

TEST_F(ForcePiecesTest, SpringPushDirection) {
  struct Row {
    bool isNormal, isFixed;
    vec3 fixedDir;
    vec3 expectedVelocity;  // springFroce 38 on a body of mass 2
  };
  const Row kRows[] = {
      {true, false, vec3(0), vec3(-19, 0, 0)},                   // its up axis, turned 90 degrees
      {true, true, vec3(0, 0, 1), vec3(-19, 0, 0)},              // up axis wins
      {false, true, vec3(0, 2, 0), vec3(0, 38, 0)},              // not normalised
      {false, false, vec3(0), vec3(0.6f * 19, 0.8f * 19, 0)},    // away from the spring
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(testing::Message() << row.isNormal << row.isFixed);
    SetUp();
    Spring* spring = Piece<Spring>("Spring", kAway, [&](Spring& s) {
      s.isNormal = row.isNormal;
      s.isFixed = row.isFixed;
      s.fixedDir = row.fixedDir;
      // Turning by 90 degrees about z takes the up axis (0, 1, 0) to (-1, 0, 0), so the first two
      // rows expect 38 / 2 = 19 along negative x.
      s.transform()->SetLocalEulerAngles(vec3(0, 0, 90));
    });
    // The offset (3, 4, 0) has length 5, so the direction away from the spring is (0.6, 0.8, 0).
    // The row with fixedDir (0, 2, 0) gives 38 * 2 / 2 = 38, twice the usual speed.
    RigidBody* target = Body(Thing("Ball", "Ball", kAway + vec3(3, 4, 0)));
    spring->AddSpringForce(target);
    ExpectNear(target->velocity(), row.expectedVelocity);
    TearDown();
  }
}

TEST_F(ForcePiecesTest, SpringBouncesItsAnimatorForATenthOfASecond) {
  for (bool box : {false, true}) {
    SCOPED_TRACE(box);
    SetUp();
    SceneObject* base = Object("SpringBase", level()->transform(), kAway);
    Animator* baseAnimator = AnimatorWithSpring(base);
    Spring* spring = Configured<Spring>(
        "Spring",
        [&](Spring& s) {
          s.isBoxSpring = box;
          if (box) AnimatorWithSpring(s.gameObject());
        },
        base->transform());
    // A box spring drives the animator on its own object, an ordinary one that of its parent. In
    // the box case both objects carry one, so the check also shows which of them wins.
    Animator* expected = box ? spring->GetComponent<Animator>() : baseAnimator;
    ASSERT_EQ(spring->animator(), expected);
    // With no body there is nothing to push, but the bounce still has to start.
    spring->AddSpringForce(nullptr);
    EXPECT_TRUE(expected->GetBool("isSpring"));
    RunFor(0.05);
    EXPECT_TRUE(expected->GetBool("isSpring"));
    // 0.05 + 0.07 = 0.12 s after the push, just past the tenth of a second at which the flag
    // drops.
    RunFor(0.07);
    EXPECT_FALSE(expected->GetBool("isSpring"));
    TearDown();
  }
}

TEST_F(ForcePiecesTest, SpringKicksBallsAndCarsOnly) {
  struct Row {
    const char* tag;
    bool kicks;
  };
  for (const Row& row : {Row{"Ball", true}, Row{"Car", true}, Row{"Target", false}, Row{"Untagged", false}}) {
    SCOPED_TRACE(row.tag);
    SetUp();
    Spring* spring = Piece<Spring>("Spring", kAway, [](Spring& s) { s.isFixed = true; s.fixedDir = vec3(0, 1, 0); });
    RigidBody* body = Body(Thing("Other", row.tag));
    spring->OnCollisionEnter(HitOn(body->gameObject(), kAway + vec3(0, 1, 0)));
    EXPECT_EQ(body->velocity(), row.kicks ? vec3(0, 19, 0) : vec3(0));
    EXPECT_EQ(Played(), row.kicks ? std::vector<int>{1} : std::vector<int>{});
    EXPECT_EQ(Count("Effect/collisionEffect"), row.kicks ? 1 : 0);
    // The effect of a kick is cleaned up after about a second. Rows without a kick had none to
    // begin with.
    RunFor(1.05);
    EXPECT_EQ(Count("Effect/collisionEffect"), 0);
    TearDown();
  }
}

// --- Car --------------------------------------------------------------------

TEST_F(ForcePiecesTest, CarFindsItsBodyOnResetAndBouncesOffSprings) {
  Car* car = Piece<Car>("Car", kAway, [&](Car& c) {
    c.gameObject()->tag = "Car";
    Body(c.gameObject(), 2, true);
    c.gameObject()->AddComponent<BoxCollider>();
  });
  // A car has no body to work with until the level is reset for the first time, so a test that
  // skips OnReset would dereference null.
  EXPECT_EQ(car->rid.get(), nullptr);
  level()->OnReset();
  ASSERT_EQ(car->rid.get(), car->GetComponent<RigidBody>());
  car->rid->SetKinematic(false);  // what a ball does to it

  car->OnCollisionEnter(HitOn(Pin("Target (1)", kAway + vec3(0, -20, 0))->gameObject()));
  EXPECT_THAT(Played(), ElementsAre(1));
  EXPECT_EQ(Count("Effect/collisionEffect"), 1);
  // A pin gives the car a sound and an effect but no push.
  EXPECT_EQ(car->rid->velocity(), vec3(0));

  // Both reactions of one contact: the spring's own and the car's.
  Spring* spring = Piece<Spring>("Spring", kAway + vec3(0, -20, 0), [](Spring& s) {
    s.isFixed = true;
    s.fixedDir = vec3(1, 0, 0);
  });
  spring->OnCollisionEnter(HitOn(car->gameObject()));
  car->OnCollisionEnter(HitOn(spring->gameObject()));
  // Each handler adds the spring's full 38 / 2 = 19 along x, so the two calls together give 38. If
  // one side stopped pushing, 19 would be left.
  ExpectNear(car->rid->velocity(), vec3(2 * 19, 0, 0));
}

// --- Puncher ----------------------------------------------------------------

TEST_F(ForcePiecesTest, PuncherHitsWhatIsInFrontOfItsFistOnTheBeat) {
  for (float speed : {1.0f, 2.0f}) {
    SCOPED_TRACE(speed);
    SetUp();
    // Turned 90 degrees: its right axis points up the screen.
    Puncher* puncher = Piece<Puncher>("Puncher", kAway, [&](Puncher& p) {
      p.Speed = speed;
      p.hitForce = 10;
      p.radius = 1;
      p.offest = vec3(0, 0.5f, 0);
      p.transform()->SetLocalEulerAngles(vec3(0, 0, 90));
      Object("punch", p.transform(), vec3(0, -2, 0));  // world (kAway.x + 2, kAway.y)
      Animator* a = p.gameObject()->AddComponent<Animator>();
      AnimationClip clip;
      clip.name = "Punch";
      clip.length = 1;
      clip.loop = true;
      // One punch in each pass of the one-second clip, 0.4 s in.
      clip.events.push_back({0.4f, "OutHit"});
      a->clips.push_back(clip);
    });
    // The expected centre of the punch: the fist lies 2 units along x, and the offset is added in
    // world axes, not turned with the piece.
    const vec3 centre = kAway + vec3(2, 0.5f, 0);
    // Mass 1000 keeps the bodies in reach for the whole run: even after four punches they have
    // drifted only about 0.04 units.
    RigidBody* ball = Body(Thing("Ball", "Ball", centre), 1000);
    RigidBody* tnt = Body(Thing("TNT", "TNT", centre + vec3(0.5f, 0, 0)), 1000);
    // A key whose collider sits on a child: the body is not on the collider's object.
    SceneObject* key = Object("Key", level()->transform(), centre);
    RigidBody* keyBody = Body(key, 1000);
    Thing("KeyShape", "Key", centre)->transform()->SetParent(key->transform(), true);
    RigidBody* wall = Body(Thing("Wall", "Untagged", centre), 1000);
    RigidBody* farBall = Body(Thing("Ball", "Ball", centre + vec3(0, 3, 0)), 1000);
    // Triggers, so that the bodies crowded round the fist do not shove each other.
    for (Collider* c : scene->FindAll<Collider>(true))
      if (glm::distance(c->transform()->position(), centre) < 4) c->SetTrigger(true);

    RunFor(2.0);
    const float perPunch = 10.0f / 1000;
    // In two seconds the event comes at 0.4 and 1.4 s for speed 1, and at 0.2, 0.7, 1.2 and 1.7 s
    // for speed 2, which makes 2 and 4 punches of 10 / 1000 each.
    const float punches = 2 * speed;
    EXPECT_NEAR(puncher->GetComponent<Animator>()->speed, speed, 1e-6f);
    ExpectNear(ball->velocity(), vec3(0, punches * perPunch, 0), 1e-4f);
    ExpectNear(tnt->velocity(), vec3(0, punches * perPunch, 0), 1e-4f);
    // Three reasons not to be pushed: the key's body is on the parent of the collider, the wall
    // has no known tag, and the last ball is 3 units off with a radius of 1.
    EXPECT_EQ(keyBody->velocity(), vec3(0));
    EXPECT_EQ(wall->velocity(), vec3(0));
    EXPECT_EQ(farBall->velocity(), vec3(0));
    TearDown();
  }
}

TEST_F(ForcePiecesTest, PuncherAnswersOnlyItsOwnEvent) {
  // A bare puncher, with neither a punch child nor an Animator, so the handler is called directly.
  Puncher* puncher = Piece<Puncher>("Puncher", kAway);
  EXPECT_TRUE(puncher->OnAnimationEvent("OutHit"));  // no fist: nothing to punch, still handled
  EXPECT_FALSE(puncher->OnAnimationEvent("Other"));
}

// --- Balloon and roller -----------------------------------------------------

TEST_F(ForcePiecesTest, BalloonRisesAtItsPaceAndDriftsWithTheWind) {
  struct Row {
    bool wind;
    vec3 velocity;
  };
  for (const Row& row : {Row{false, vec3(0, 3, 0)}, Row{true, vec3(-1.5f, 3, 0)}}) {
    SCOPED_TRACE(row.wind);
    SetUp();
    level()->windData.isWindLevel = row.wind;
    // Only x of the wind may reach the balloon: the expected velocity is (-1.5, 3, 0), with y from
    // the balloon's own upFroce and z zero. The windless row sets the same vector to show that the
    // flag decides.
    level()->windData.windDir = vec3(-1.5f, 7, 7);
    Balloon* balloon = Piece<Balloon>("Balloon", kAway, [&](Balloon& b) {
      Body(b.gameObject(), 1);  // a balloon carries no weight of its own
      b.gameObject()->AddComponent<SphereCollider>();
    });
    Frame();
    EXPECT_EQ(balloon->rid.get(), balloon->GetComponent<RigidBody>());
    RunFor(1.0);
    ExpectNear(balloon->rid->velocity(), row.velocity);
    // A knock does not last past the next step.
    balloon->rid->AddForce(vec3(50, -50, 50), ForceMode::Impulse);
    RunFor(0.05);
    ExpectNear(balloon->rid->velocity(), row.velocity);
    // The two runs add up to 1.05 s, and the tolerance takes in the extra frame. Carried on for
    // just 0.01 s, the knock of 50 would shift the balloon by 0.5 and fail.
    ExpectNear(balloon->transform()->position(), kAway + row.velocity * 1.05f, 0.15f);
    TearDown();
  }
}

TEST_F(ForcePiecesTest, RollerTurnsOneDegreePerStepAboutItsOwnZ) {
  const vec3 start(30, 0, 10);
  Roller* roller = Piece<Roller>("Roller", kAway, [&](Roller& r) { r.transform()->SetLocalEulerAngles(start); });
  // Steps are called by hand, so exactly 90 of them run, whatever the frame timing.
  for (int i = 0; i < 90; ++i) roller->FixedUpdate();
  // Multiplying on the right turns about the roller's own z axis; on the left it would be the
  // world's.
  const quat expected = EulerToQuat(start) * glm::angleAxis(glm::radians(90.0f), vec3(0, 0, 1));
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(roller->transform()->localRotation(), expected)), 1, 1e-5f);
  ExpectNear(roller->transform()->localEulerAngles(), vec3(30, 0, 100), 1e-2f);
}

// --- Blue cube and add-force zone ------------------------------------------

TEST_F(ForcePiecesTest, BlueCubeCollisionEffects) {
  struct Row {
    const char* name;
    const char* tag;
    int dust, pop;
    std::vector<int> sounds;
  };
  // Dust follows the name "Block", while the pop and its sound follow the tag Target. "Block 2"
  // has both and gets both, and a ball sets off neither.
  const Row kRows[] = {{"Block 1", "Untagged", 1, 0, {}},
                       {"Target (2)", "Target", 0, 1, {1}},
                       {"Block 2", "Target", 1, 1, {1}},
                       {"Wall", "Ball", 0, 0, {}}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    SetUp();
    BlueCube* cube = Piece<BlueCube>("BlueCube", kAway);
    cube->OnCollisionEnter(HitOn(Thing(row.name, row.tag), kAway + vec3(0, 1, 0)));
    EXPECT_EQ(Count("Effect/NormalCollisionEffect"), row.dust);
    EXPECT_EQ(Count("Effect/collisionEffect"), row.pop);
    EXPECT_EQ(Played(), row.sounds);
    TearDown();
  }
}

TEST_F(ForcePiecesTest, AddForceZonePushesBallsOnce) {
  // The vector is used as the impulse itself, without normalising: (4, 6, 0) on mass 2 gives (2,
  // 3, 0).
  QAddForceMenu* zone = Configured<QAddForceMenu>("Zone", [](QAddForceMenu& q) { q.dir = vec3(4, 6, 0); });
  RigidBody* ball = Body(Thing("Ball", "Ball"));
  RigidBody* rock = Body(Thing("Rock", "Untagged"));
  LogCapture log;
  zone->OnTriggerEnter(ball->gameObject()->GetComponent<Collider>());
  zone->OnTriggerEnter(rock->gameObject()->GetComponent<Collider>());
  zone->OnTriggerEnter(nullptr);
  ExpectNear(ball->velocity(), vec3(2, 3, 0));
  EXPECT_EQ(rock->velocity(), vec3(0));
  // Three entries, of which one was null and one had no matching tag, leave a single line in the
  // log.
  EXPECT_EQ(log.Count(LogChannel::Game, "QAddForceMenu"), 1);
}

// Level content names every field as the pieces do.
TEST_F(ForcePiecesTest, PiecesReadTheirFieldsFromContent) {
  auto tpl = Resources::LoadFromText(R"({"name": "Pieces", "children": [
      {"name": "TNT", "components": [{"type": "TNT", "force": 30, "roaids": 2.5}]},
      {"name": "Spring", "components": [{"type": "Spring", "springFroce": 12, "isNormal": true, "isFixed": true,
                                         "fixedDir": [1, 2, 3], "isBoxSpring": true}]},
      {"name": "Puncher", "components": [{"type": "Puncher", "Speed": 2, "hitForce": 7, "radius": 1.5,
                                          "offest": [0, 1, 0]}]},
      {"name": "Balloon", "components": [{"type": "Balloon", "upFroce": 4}]},
      {"name": "Cube", "components": [{"type": "BlueCube", "isFixedForce": true, "fixedForce": [0, 3, 0]}]},
      {"name": "Zone", "components": [{"type": "QAddForceMenu", "dir": [5, 0, 0]}]},
      {"name": "Rest", "components": [{"type": "Roller"}, {"type": "Car"}, {"type": "SpringBox"}]}]})",
                                     "Pieces");
  ASSERT_NE(tpl, nullptr);
  SceneObject* root = Resources::Instantiate(tpl, kAway);
  ASSERT_NE(root, nullptr);
  // The second argument is there to let T be deduced. Its value is never looked at, so a null
  // pointer will do.
  auto get = [&]<class T>(const char* child, T*) { return root->transform()->Find(child)->gameObject()->GetComponent<T>(); };
  TNT* tnt = get("TNT", (TNT*)nullptr);
  // The numbers in the text differ from the defaults checked at the end (30 against 20, 2.5
  // against 5), so a field that was not read cannot pass by chance.
  EXPECT_EQ(tnt->force, 30);
  EXPECT_FLOAT_EQ(tnt->roaids, 2.5f);
  Spring* spring = get("Spring", (Spring*)nullptr);
  EXPECT_FLOAT_EQ(spring->springFroce, 12);
  EXPECT_TRUE(spring->isNormal && spring->isFixed && spring->isBoxSpring);
  EXPECT_EQ(spring->fixedDir, vec3(1, 2, 3));
  Puncher* puncher = get("Puncher", (Puncher*)nullptr);
  EXPECT_FLOAT_EQ(puncher->Speed, 2);
  EXPECT_FLOAT_EQ(puncher->hitForce, 7);
  EXPECT_FLOAT_EQ(puncher->radius, 1.5f);
  EXPECT_EQ(puncher->offest, vec3(0, 1, 0));
  EXPECT_FLOAT_EQ(get("Balloon", (Balloon*)nullptr)->upFroce, 4);
  BlueCube* cube = get("Cube", (BlueCube*)nullptr);
  EXPECT_TRUE(cube->isFixedForce);
  EXPECT_EQ(cube->fixedForce, vec3(0, 3, 0));
  EXPECT_EQ(get("Zone", (QAddForceMenu*)nullptr)->dir, vec3(5, 0, 0));
  EXPECT_NE(get("Rest", (Roller*)nullptr), nullptr);
  EXPECT_NE(get("Rest", (Car*)nullptr), nullptr);
  // Defaults of a piece placed without values.
  TNT fresh;
  // Constructed without a scene object, so these are the bare initial values. Earlier tests rest
  // on them: 20 in the blast, 38 in the springs, 3 in the balloon.
  EXPECT_EQ(fresh.force, 20);
  EXPECT_FLOAT_EQ(fresh.roaids, 5);
  EXPECT_FLOAT_EQ(Spring().springFroce, 38);
  EXPECT_FLOAT_EQ(Balloon().upFroce, 3);
  EXPECT_FLOAT_EQ(Puncher().Speed, 1);
}

}  // namespace
}  // namespace pincut::gametest
