/*
 * Sends a ball against pins, blocks, wood, a car, circles and lucky boxes and checks what changes:
 * tags, bodies, sounds, effects, vibration. Most tests build the ball with MakeBall and a prop
 * with Thing or MakeWoodBox, then pass a hand-made Collision from HitOn straight to the ball's
 * handler, so the result does not hang on the simulation. Two tests let a ball really fall on its
 * target and wait with RunUntil. Played() and vibrateCount keep adding up within a test, so later
 * expectations include what earlier hits caused.
 */
#include "engine/physics/Collision.h"
#include "game/cutting/Rope3D.h"
#include "game/pieces/Ball.h"
#include "game/pieces/Car.h"
#include "game/pieces/LuckyBox.h"
#include "game/pieces/WoodBox.h"
#include "tests/game/GameFixture.h"

namespace pincut::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BallTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    MakeGame();
    Frame();
  }
  // A ball as a template makes it: skin model as child 0, body, sphere.
  Ball* MakeBall(vec3 at, std::function<void(Ball&)> configure = nullptr, vec3 scale = vec3(1)) {
    // Position, scale, body and collider are in place before `configure` runs, so a test's lambda
    // can override them as well as set the ball's flags.
    return Configured<Ball>(
        "Ball",
        [&](Ball& b) {
          b.gameObject()->tag = "Ball";
          b.transform()->SetPosition(at);
          b.transform()->SetLocalScale(scale);
          Object("Skin", b.transform(), vec3(0, 0.5f, 0));
          // Mass 2 and radius 0.3 differ from the 10 and 1 that the creation test expects, so it
          // can tell a value the ball set from one left over from here.
          b.gameObject()->AddComponent<RigidBody>()->SetMass(2);
          b.gameObject()->AddComponent<SphereCollider>()->SetRadius(0.3f);
          if (configure) configure(b);
        },
        level()->transform());
  }
  // Fills in one contact with an upward normal. The point matters: the pin and wood tests expect
  // the effect to appear exactly there.
  static Collision HitOn(SceneObject* other, vec3 point) {
    Collision c;
    c.gameObject = other;
    c.collider = other->GetComponent<Collider>();
    c.rigidbody = other->GetComponent<RigidBody>();
    c.contacts.push_back({point, vec3(0, 1, 0)});
    return c;
  }
  // Away from the level's own pins and floor.
  SceneObject* Thing(const std::string& name, const std::string& tag, bool body = false) {
    SceneObject* o = Object(name, nullptr, vec3(30, -20, 0));
    o->tag = tag;
    o->AddComponent<BoxCollider>();
    // Kinematic, so the prop stays put while frames run, and so a test can see when a hit releases
    // it.
    if (body) o->AddComponent<RigidBody>()->SetKinematic(true);
    return o;
  }
};

TEST_F(BallTest, CreationSetsScaleRadiusMassAndItsHomes) {
  struct Row {
    bool keepScale, ballKeepsMass, levelKeepsMass;
    vec3 scale;
    float mass;
  };
  // Each ball starts at scale 3 and mass 2. With no flag set both are replaced, by 1.1 and 10. The
  // second row keeps only the scale, so the mass still becomes 10. In the last two rows either
  // mass flag, the ball's or the level's, is enough alone to keep the 2.
  const Row kRows[] = {{false, false, false, vec3(1.1f), 10},
                       {true, false, false, vec3(3), 10},
                       {false, true, false, vec3(1.1f), 2},
                       {false, false, true, vec3(1.1f), 2}};
  for (const Row& row : kRows) {
    // Written on every round, before the ball is made, so no row inherits the level flag of the
    // one before.
    level()->isUnUseDefaultMass = row.levelKeepsMass;
    Ball* b = MakeBall(
        vec3(3, 4, 0),
        [&](Ball& ball) {
          ball.isSetDefaultScale = row.keepScale;
          ball.isUnUseDefaultMass = row.ballKeepsMass;
        },
        vec3(3));
    // Scale, radius, isForceZ and initPos are checked before a frame has run, so creation itself
    // must set them; only the mass is given until the next frame.
    EXPECT_EQ(b->transform()->localScale(), row.scale);
    EXPECT_FLOAT_EQ(b->GetComponent<SphereCollider>()->radius(), 1);
    EXPECT_TRUE(b->isForceZ);
    EXPECT_EQ(b->initPos, vec3(3, 4, 0));
    Frame();  // the mass is set before the first frame
    EXPECT_FLOAT_EQ(b->GetComponent<RigidBody>()->mass(), row.mass);
  }
}

TEST_F(BallTest, StaysInThePlaneAndComesBackOnReset) {
  // Starts 1.5 off the plane on purpose: a ball made at z 0 could not show that the frames pull it
  // back.
  Ball* b = MakeBall(vec3(2, 6, 1.5f));
  b->SetSkin(3);
  EXPECT_EQ(b->transform()->GetChild(0)->localPosition(), vec3(0, 0.5f, 0)) << "where the first model stood";
  Frames(3, 0.02f);
  const vec3 p = b->transform()->position();
  EXPECT_EQ(p.z, 0);
  EXPECT_FLOAT_EQ(p.x, 2);
  EXPECT_LT(p.y, 6) << "and it still falls";
  EXPECT_LT(b->GetComponent<RigidBody>()->velocity().y, 0);
  // The reset restores the whole starting position, including the z of 1.5 that the frames had
  // flattened to 0, and stops the fall.
  b->ResetBall();
  EXPECT_EQ(b->transform()->localPosition(), vec3(2, 6, 1.5f));
  EXPECT_EQ(b->GetComponent<RigidBody>()->velocity(), vec3(0));
}

TEST_F(BallTest, HittingAPinRetagsItSoItsFeedbackComesOnce) {
  gm->isShake = true;
  Ball* b = MakeBall(vec3(30, 5, 0));
  SceneObject* pin = Thing("Target (1)", "Target", true);
  b->OnCollisionEnter(HitOn(pin, vec3(1, 2, 0)));
  EXPECT_EQ(pin->tag, "X");
  EXPECT_THAT(Played(), ElementsAre(1));
  SceneObject* effect = Named("Effect/collisionEffect");
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->transform()->position(), vec3(1, 2, 0));
  EXPECT_EQ(Application::vibrateCount, 1) << "the camera shook";

  // A second ball is used because the guard has to live on the pin: its tag is now "X", so a ball
  // that never touched it before gets no sound, effect or shake either.
  Ball* other = MakeBall(vec3(34, 5, 0));
  other->OnCollisionEnter(HitOn(pin, vec3(1, 2, 0)));
  EXPECT_THAT(Played(), ElementsAre(1));
  EXPECT_EQ(Count("Effect/collisionEffect"), 1);
  EXPECT_EQ(Application::vibrateCount, 1);
  RunFor(2.1);
  EXPECT_EQ(Count("Effect/collisionEffect"), 0) << "effects last 2 s";
}

TEST_F(BallTest, OnARewardLevelAPinHitPlaysTheCoinSound) {
  // The same hit gives sound 1 on an ordinary level. Here 4 must replace it, not follow it, since
  // the list has to hold exactly one entry.
  gm->nowLevelData.NowLevelType(LevelType::Reward);
  Ball* b = MakeBall(vec3(30, 5, 0));
  b->OnCollisionEnter(HitOn(Thing("Target (1)", "Target", true), vec3(0)));
  EXPECT_THAT(Played(), ElementsAre(4));
}

TEST_F(BallTest, BlocksShakeAndBlueCubesFall) {
  gm->isShake = true;
  Ball* b = MakeBall(vec3(30, 5, 0));
  // The tag is "Untagged", so the name alone must mark this as a block; the wall further down has
  // the same tag and gets no reaction.
  b->OnCollisionEnter(HitOn(Thing("Block (3)", "Untagged"), vec3(0, 1, 0)));
  EXPECT_THAT(Played(), ElementsAre(1));
  EXPECT_TRUE(Named("Effect/NormalCollisionEffect"));
  EXPECT_EQ(Application::vibrateCount, 1);

  SceneObject* cube = Thing("Cube", "BlueCube", true);
  b->OnCollisionEnter(HitOn(cube, vec3(0)));
  // Thing made the cube's body kinematic, so a cleared flag means the hit released it.
  EXPECT_FALSE(cube->GetComponent<RigidBody>()->isKinematic());
  EXPECT_THAT(Played(), ElementsAre(1)) << "a blue cube makes no sound of its own";

  // Names and tags that match nothing do nothing.
  b->OnCollisionEnter(HitOn(Thing("Wall", "Untagged"), vec3(0)));
  // "Targets" comes close to both the pin's tag and its name "Target (1)", which catches a match
  // that is too loose.
  b->OnCollisionEnter(HitOn(Thing("Targets", "Untagged"), vec3(0)));
  EXPECT_THAT(Played(), ElementsAre(1));
  EXPECT_EQ(Application::vibrateCount, 1);
}

// As in a level: the pin's body on the pin, its collider on a child.
TEST_F(BallTest, AFallingBallRetagsThePinItLandsOn) {
  SceneObject* pin = Object("Target (1)", nullptr, vec3(30, -20, 0));
  pin->tag = "Target";
  pin->AddComponent<RigidBody>()->SetKinematic(true);
  // The box is 1 high around y -20, so its top is at -19.5, a short drop below the ball at -18.
  // The tag sits on the parent, so the test passes only if a contact with the child's collider
  // leads back to the pin.
  Object("Body", pin->transform())->AddComponent<BoxCollider>()->SetSize(vec3(2, 1, 2));
  MakeBall(vec3(30, -18, 0));
  ASSERT_TRUE(RunUntil([&] { return pin->tag == "X"; }, 2));
  EXPECT_THAT(Played(), ElementsAre(1));
}

TEST_F(BallTest, ABallHooksOneCircleOnly) {
  // Builds a rope with its circle trigger as a child and returns both. The open rope starts
  // inactive, so finding it active means a ball hooked the circle. The ball is handed only the
  // collider and has to reach the rope from there.
  auto circle = [&](const std::string& name) {
    Rope3D* rope = Configured<Rope3D>(name, [&](Rope3D& r) {
      SceneObject* open = Object("Open", r.transform());
      open->SetActive(false);
      r.circleData.isCircleLevel = true;
      r.circleData.openRope = open;
    });
    SceneObject* trigger = Object("Circle", rope->transform());
    trigger->tag = "Circle";
    SphereCollider* c = trigger->AddComponent<SphereCollider>();
    c->SetTrigger(true);
    return std::pair{rope, c};
  };
  auto [first, firstTrigger] = circle("Rope A");
  auto [second, secondTrigger] = circle("Rope B");
  Ball* b = MakeBall(vec3(30, 5, 0));
  b->OnTriggerEnter(firstTrigger);
  EXPECT_TRUE(first->circleData.openRope->activeSelf());
  // Circle B is still unused here, so its refusal comes from the ball having spent its hook on A;
  // the fresh ball below then opens B.
  b->OnTriggerEnter(secondTrigger);
  EXPECT_FALSE(second->circleData.openRope->activeSelf()) << "one hook per ball";
  MakeBall(vec3(34, 5, 0))->OnTriggerEnter(secondTrigger);
  EXPECT_TRUE(second->circleData.openRope->activeSelf()) << "another ball may hook it";

  // Closed by hand because the first ball left it open. The item ball is new as well, so it has no
  // spent hook to explain why nothing opens.
  first->circleData.openRope->SetActive(false);
  Ball* item = MakeBall(vec3(0, 5, 0), [](Ball& ball) { ball.isItemBall = true; });
  item->OnTriggerEnter(firstTrigger);
  EXPECT_FALSE(first->circleData.openRope->activeSelf()) << "an item ball ignores triggers";

  // The rope's reset closes its circle again.
  first->circleData.openRope->SetActive(true);
  first->OnReset();
  EXPECT_FALSE(first->circleData.openRope->activeSelf());
}

// A frozen wood box with one part, set up as the level controller does; listed
// in the current level's items when `listed`.
WoodBox* MakeWoodBox(Scene& scene, Level* level, const std::string& name, vec3 at, bool listed = true) {
  SceneObject* o = scene.CreateObject(name);
  o->transform()->SetPosition(at);
  o->tag = "Wood";
  o->AddComponent<RigidBody>();
  o->AddComponent<BoxCollider>();
  SceneObject* part = scene.CreateObject("Part", o->transform());
  part->AddComponent<RigidBody>();
  WoodBox* box = o->AddComponent<WoodBox>();
  // The body, collider and part must exist before these two calls. They leave the box frozen,
  // although its body was added without the kinematic flag.
  box->OnInit();
  box->OnReset();
  if (listed) level->levelItems.push_back(box);
  return box;
}
// Reads only the box's own body, and means "crushed" only for a box that has been through OnInit
// and OnReset, since an unprepared body is not frozen either.
bool Crushed(WoodBox* box) { return !box->GetComponent<RigidBody>()->isKinematic(); }

TEST_F(BallTest, ACarTheBallTouchesStartsRolling) {
  Car* car = Configured<Car>("Car", [](Car& c) {
    c.gameObject()->tag = "Car";
    c.transform()->SetPosition(vec3(30, -20, 0));
    c.gameObject()->AddComponent<RigidBody>()->SetKinematic(true);
    c.gameObject()->AddComponent<BoxCollider>();
  });
  car->OnInit();
  car->OnReset();
  Ball* b = MakeBall(vec3(30, 5, 0));
  // Named like the car but untagged, then tagged but without the piece: neither may release the
  // real car, whose body starts kinematic.
  b->OnCollisionEnter(HitOn(Thing("Car", "Untagged", true), vec3(0)));
  EXPECT_TRUE(car->rid->isKinematic()) << "an untagged car body is not the car";
  b->OnCollisionEnter(HitOn(Thing("Car", "Car", true), vec3(0)));  // tagged, without the car piece: harmless
  b->OnCollisionEnter(HitOn(car->gameObject(), vec3(0)));
  EXPECT_FALSE(car->rid->isKinematic());
  EXPECT_THAT(Played(), IsEmpty()) << "a car makes no sound of its own";
}

TEST_F(BallTest, WoodIsCrushedWithSoundAndEffectAndABlockNamedWoodGetsBothReactions) {
  gm->isShake = true;
  Ball* b = MakeBall(vec3(30, 5, 0));
  WoodBox* plain = MakeWoodBox(*scene, level(), "Crate", vec3(30, -20, 0));
  // Also listed in the level's items, 20 units away, so it would break too if the hit spread
  // through the list.
  WoodBox* other = MakeWoodBox(*scene, level(), "Crate", vec3(50, -20, 0));
  b->OnCollisionEnter(HitOn(plain->gameObject(), vec3(1, 2, 0)));
  EXPECT_TRUE(Crushed(plain));
  EXPECT_FALSE(Crushed(other)) << "an ordinary level breaks only the box that was hit";
  EXPECT_THAT(Played(), ElementsAre(1));
  EXPECT_EQ(Count("Effect/NormalCollisionEffect"), 1);
  EXPECT_EQ(Named("Effect/NormalCollisionEffect")->transform()->position(), vec3(1, 2, 0));
  EXPECT_EQ(Application::vibrateCount, 0) << "wood alone does not shake the camera";

  WoodBox* block = MakeWoodBox(*scene, level(), "Block (2)", vec3(40, -20, 0));
  // This box matches twice, by its tag "Wood" and by its name "Block (2)". Each match adds a sound
  // and an effect, taking both counts from 1 to 3, and the block match alone shakes the camera,
  // taking vibrateCount from 0 to 1.
  b->OnCollisionEnter(HitOn(block->gameObject(), vec3(0)));
  EXPECT_TRUE(Crushed(block));
  EXPECT_THAT(Played(), ElementsAre(1, 1, 1));
  EXPECT_EQ(Count("Effect/NormalCollisionEffect"), 3);
  EXPECT_EQ(Application::vibrateCount, 1);

  // Tagged "Wood" without the box piece: sound and effect, nothing to crush.
  b->OnCollisionEnter(HitOn(Thing("Plank", "Wood"), vec3(0)));
  EXPECT_THAT(Played(), ElementsAre(1, 1, 1, 1));
}

TEST_F(BallTest, InAnAllWoodLevelWoodOrAMiniBallCrushesEveryListedBox) {
  const struct {
    bool allWood;
    const char* tag;
    bool crushesFar;
    int sounds;
  } kRows[] = {{true, "Wood", true, 1}, {true, "MiniBall", true, 0}, {false, "MiniBall", false, 0}};
  for (const auto& row : kRows) {
    // Boxes from earlier rounds stay in the scene but leave the list, so a round can crush only
    // its own.
    level()->levelItems.clear();
    level()->isWoodAllCrashLevel = row.allWood;
    WoodBox* near = MakeWoodBox(*scene, level(), "Near", vec3(30, -20, 0));
    WoodBox* far = MakeWoodBox(*scene, level(), "Far", vec3(-60, -20, 0));
    WoodBox* unlisted = MakeWoodBox(*scene, level(), "Unlisted", vec3(60, -20, 0), false);
    SceneObject* hit = Thing("Hit", row.tag);
    // For wood the near box itself is hit. For "MiniBall" the hit object is a separate prop, so
    // both boxes can be reached only through the level's list.
    if (std::string(row.tag) == "Wood") hit = near->gameObject();
    // Sounds and effects carry over between rounds, so each row compares differences. In the first
    // row two boxes break but only one sound and one effect are added, because they belong to the
    // hit and not to the box.
    const size_t soundsBefore = Played().size();
    const int effectsBefore = Count("Effect/NormalCollisionEffect");
    MakeBall(vec3(30, 5, 0))->OnCollisionEnter(HitOn(hit, vec3(0)));
    EXPECT_EQ(Crushed(far), row.crushesFar) << row.tag << " " << row.allWood;
    EXPECT_EQ(Crushed(near), row.crushesFar) << row.tag << " " << row.allWood;
    EXPECT_FALSE(Crushed(unlisted)) << "only the level's own items";
    EXPECT_EQ(Played().size() - soundsBefore, size_t(row.sounds)) << row.tag;
    EXPECT_EQ(Count("Effect/NormalCollisionEffect") - effectsBefore, row.sounds) << row.tag;
  }
}

TEST_F(BallTest, ABallCollectsALuckyBoxAnItemBallPassesThrough) {
  LuckyBox* box = Configured<LuckyBox>("LuckyBox", [](LuckyBox& l) {
    l.gameObject()->tag = "LuckyBox";
    l.transform()->SetPosition(vec3(30, -20, 0));
    l.gameObject()->AddComponent<BoxCollider>()->SetTrigger(true);
  });
  Frame();
  Collider* trigger = box->GetComponent<Collider>();
  // The item ball goes first, while the box is still there to be taken; after a normal ball the
  // refusal would prove nothing.
  MakeBall(vec3(30, 5, 0), [](Ball& ball) { ball.isItemBall = true; })->OnTriggerEnter(trigger);
  EXPECT_FALSE(box->isGet);
  EXPECT_EQ(lm->nowLevelGetLuckyBoxTemp, 0);
  MakeBall(vec3(34, 5, 0))->OnTriggerEnter(trigger);
  EXPECT_TRUE(box->isGet);
  EXPECT_EQ(lm->nowLevelGetLuckyBoxTemp, 1) << "counted with the level's pass";
  EXPECT_TRUE(ui->isGetLuckBox);
}

// As in a level: the ball falls onto a frozen box and the box breaks.
TEST_F(BallTest, AFallingBallBreaksTheWoodBoxItLandsOn) {
  WoodBox* box = MakeWoodBox(*scene, level(), "Crate", vec3(30, -20, 0));
  box->GetComponent<BoxCollider>()->SetSize(vec3(2, 1, 2));
  MakeBall(vec3(30, -18, 0));
  ASSERT_TRUE(RunUntil([&] { return Crushed(box); }, 2));
  // Breaking also turns the box's collider into a trigger, so it no longer holds up what lands on
  // it.
  EXPECT_TRUE(box->GetComponent<BoxCollider>()->isTrigger());
  EXPECT_THAT(Played(), ElementsAre(1));
}

}  // namespace
}  // namespace pincut::gametest
