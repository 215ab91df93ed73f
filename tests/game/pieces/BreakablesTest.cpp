/*
 * Checks what makes wood boxes, blocks, chest keys and lucky boxes react, and that a repeated
 * touch does not count twice. Pieces are built with Configured, mostly taken through OnInit and
 * OnReset by SetUpItem, and then touched by calling their handlers, Crush or Get directly. Wood
 * and blocks show their state in the kinematic flags of their bodies; keys and lucky boxes show it
 * in the level's temporary counters, their active parts and their particle bursts. Frames are run
 * only where falling, swinging, tweens or timed waits matter. The key and lucky box fixtures
 * derive from the first one to share its helpers.
 */
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/render/ParticleSystem.h"
#include "game/cutting/Rope3D.h"
#include "game/pieces/Block.h"
#include "game/pieces/BlockDy.h"
#include "game/pieces/ChestKey.h"
#include "game/pieces/LuckyBox.h"
#include "game/pieces/WoodBox.h"
#include "tests/game/GameFixture.h"

namespace pincut::gametest {
namespace {

class BreakablesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    MakeGame();
    Frame();
  }

  static Collision HitOn(SceneObject* other) {
    Collision c;
    c.gameObject = other;
    c.collider = other->GetComponent<Collider>();
    c.rigidbody = other->GetComponent<RigidBody>();
    // The contact is simply placed at the other object's position; these tests depend on its tag,
    // not on where it was hit.
    c.contacts.push_back({other->transform()->position(), vec3(0, 1, 0)});
    return c;
  }
  // Far from the level's pins, balls and floor, so nothing touches by itself.
  SceneObject* Thing(const std::string& name, const std::string& tag, vec3 at = vec3(30, -20, 0)) {
    SceneObject* o = Object(name, nullptr, at);
    o->tag = tag;
    o->AddComponent<BoxCollider>();
    return o;
  }
  static RigidBody* Body(SceneObject* o, bool kinematic) {
    RigidBody* b = o->AddComponent<RigidBody>();
    b->SetKinematic(kinematic);
    return b;
  }
  static ParticleSystem* Particles(SceneObject* o) {
    auto* ps = o->AddComponent<ParticleSystem>();
    // Neither starting by itself nor still running, so a system found emitting later was started
    // by the piece under test.
    ps->playOnAwake = false;
    ps->Stop(true, true);
    return ps;
  }
  template <class T>
  static void SetUpItem(T* item) {
    // OnInit has to come before OnReset, the order the ball tests also use. Tests then start from
    // the state the reset leaves, such as a frozen wood box.
    item->OnInit();
    item->OnReset();
  }

  // A box of three dynamic parts, itself with a body and two box colliders.
  WoodBox* MakeWoodBox(vec3 at, std::vector<Ref<RigidBody>> linked = {}) {
    WoodBox* box = Configured<WoodBox>("WoodBox", [&](WoodBox& w) {
      w.gameObject()->tag = "Wood";
      w.transform()->SetPosition(at);
      // The box and its parts start dynamic, so the frozen state seen later must come from the
      // setup and not from this builder.
      Body(w.gameObject(), false);
      w.gameObject()->AddComponent<BoxCollider>();
      // The second collider is there to show that a crush switches every box collider on the
      // object, not just the first one found.
      w.gameObject()->AddComponent<BoxCollider>();
      for (int i = 0; i < 3; ++i) {
        SceneObject* part = Object("Part " + std::to_string(i), w.transform(), vec3(0, float(i), 0));
        Body(part, false);
        part->AddComponent<BoxCollider>();
      }
      // The vector is moved out, so this lambda is good for a single run.
      w.hingineLinkBlocks = std::move(linked);
    });
    SetUpItem(box);
    return box;
  }
  // The box's own flag comes first, then one for each child, giving four values for a box from
  // MakeWoodBox. Every child must have a body, because the pointer is used unchecked.
  static std::vector<bool> Kinematic(WoodBox* box) {
    std::vector<bool> out{box->GetComponent<RigidBody>()->isKinematic()};
    for (int i = 0; i < box->transform()->childCount(); ++i)
      out.push_back(box->transform()->GetChild(i)->gameObject()->GetComponent<RigidBody>()->isKinematic());
    return out;
  }
  // Looks only at colliders on the object itself; the parts' colliders are checked separately,
  // since they must stay solid.
  static std::vector<bool> Triggers(SceneObject* o) {
    std::vector<bool> out;
    for (auto* c : o->GetComponents<BoxCollider>()) out.push_back(c->isTrigger());
    return out;
  }
};

using ::testing::Each;
using ::testing::ElementsAre;

// --- wood boxes ---------------------------------------------------------------

TEST_F(BreakablesTest, AWoodBoxStandsFrozenUntilCrushedThenFallsApart) {
  // Frozen and outside the box's hierarchy, so only the link list can make it fall.
  SceneObject* hinge = Thing("Hinged", "Untagged", vec3(40, -20, 0));
  RigidBody* hingeBody = Body(hinge, true);
  WoodBox* box = MakeWoodBox(vec3(30, -20, 0), {hingeBody});
  EXPECT_THAT(Kinematic(box), Each(true)) << "the reset freezes the box and every part";
  EXPECT_THAT(Triggers(box->gameObject()), ElementsAre(false, false));

  box->Crush();
  EXPECT_THAT(Kinematic(box), Each(false));
  EXPECT_FALSE(hingeBody->isKinematic()) << "joined bodies fall with it";
  EXPECT_THAT(Triggers(box->gameObject()), ElementsAre(true, true)) << "the box no longer blocks its parts";
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(box->transform()->GetChild(i)->gameObject()->GetComponent<BoxCollider>()->isTrigger())
        << "the parts keep colliding";

  box->Crush();  // a second crush changes nothing more
  EXPECT_THAT(Kinematic(box), Each(false));
  EXPECT_THAT(Triggers(box->gameObject()), ElementsAre(true, true));
  // Five steps of 0.02 s make 0.1 s. Part 0 starts level with the box at y -20, so any fall at all
  // puts it below that.
  Frames(5, 0.02f);
  EXPECT_LT(box->transform()->GetChild(0)->position().y, -20) << "the parts really fall";
}

TEST_F(BreakablesTest, OnlyAnotherWoodObjectCrushesAWoodBox) {
  const struct {
    const char* tag;
    bool crushed;
  } kRows[] = {{"Wood", true}, {"Ball", false}, {"Target", false}, {"MiniBall", false}, {"Untagged", false}};
  for (const auto& row : kRows) {
    WoodBox* box = MakeWoodBox(vec3(30, -20, 0));
    // The other object is 5 units below the box, so only this call reports a touch. The expected
    // vector has four entries, the box and its three parts, which must all change together or not
    // at all.
    box->OnCollisionEnter(HitOn(Thing("Other", row.tag, vec3(30, -25, 0))));
    EXPECT_EQ(Kinematic(box), std::vector<bool>(4, !row.crushed)) << row.tag;
  }
}

TEST_F(BreakablesTest, TwoTouchingWoodBoxesBreakEachOther) {
  WoodBox* a = MakeWoodBox(vec3(30, -20, 0));
  WoodBox* b = MakeWoodBox(vec3(31, -20, 0));
  WoodBox* far = MakeWoodBox(vec3(50, -20, 0));
  a->OnCollisionEnter(HitOn(b->gameObject()));
  // By now `a` is already broken. It must still count as wood, or whichever box is told second
  // would stay standing.
  b->OnCollisionEnter(HitOn(a->gameObject()));
  EXPECT_THAT(Kinematic(a), Each(false));
  EXPECT_THAT(Kinematic(b), Each(false));
  EXPECT_THAT(Kinematic(far), Each(true));
}

TEST_F(BreakablesTest, AWoodBoxChildWithoutABodyIsSkipped) {
  WoodBox* box = Configured<WoodBox>("WoodBox", [&](WoodBox& w) {
    // The bare child comes first, so the loop over the children has to pass over it and go on;
    // stopping there would leave the part at index 1 frozen.
    Object("Bare", w.transform());
    Body(Object("Part", w.transform()), false);
  });
  SetUpItem(box);
  box->Crush();
  EXPECT_FALSE(box->transform()->GetChild(1)->gameObject()->GetComponent<RigidBody>()->isKinematic());
}

// A plank hinged to the world at its left end beside the box's top, frozen
// with the box as a template freezes its links. When the box breaks the plank
// swings down about its hinge: its far end stays on a circle round the hinge
// (within 5% of the plank's length) and turns. (A plank hinged to the box's own
// body would only fall with it: the crushed box is a falling trigger.)
TEST_F(BreakablesTest, AHingedPlankSwingsAboutItsHingeWhenTheBoxBreaks) {
  const vec3 at(30, -20, 0);
  // The hinge is at (30.6, -17.5) and the plank's centre 1 to the right of it. The plank is 2
  // long, so the anchor at -1 lies on its left end and the far end is 2 from the hinge.
  const vec3 pivot = at + vec3(0.6f, 2.5f, 0);
  SceneObject* plank = Thing("Link", "Untagged", pivot + vec3(1, 0, 0));
  plank->GetComponent<BoxCollider>()->SetSize(vec3(2, 0.2f, 0.2f));
  RigidBody* plankBody = Body(plank, true);
  WoodBox* box = MakeWoodBox(at, {plankBody});
  auto* hinge = plank->AddComponent<HingeJoint>();
  hinge->anchor = vec3(-1, 0, 0);
  hinge->axis = vec3(0, 0, 1);
  Frames(10, 0.02f);
  EXPECT_NEAR(glm::distance(plank->transform()->position(), pivot + vec3(1, 0, 0)), 0, 1e-4)
      << "the plank must hang still while the box is frozen";

  box->Crush();
  float worst = 0, turned = 0;
  for (int i = 0; i < 50; ++i) {
    Frame(0.02f);
    // The far end is local x +1, so `arm` runs from the hinge to it and should keep a length of 2.
    const vec3 arm = plank->transform()->TransformPoint(vec3(1, 0, 0)) - pivot;
    // The error is a fraction of the plank's length: an arm of 2.1 gives 0.05, the largest value
    // allowed.
    worst = std::max(worst, std::abs(glm::length(arm) - 2) / 2);
    // Negating y makes a downward swing positive: a level plank gives 0 degrees and one hanging
    // straight down gives 90. The largest angle is kept because the plank may swing back up within
    // the second being watched.
    turned = std::max(turned, std::atan2(-arm.y, arm.x) * 57.2958f);
  }
  EXPECT_LE(worst, 0.05f) << "the far end left its circle round the hinge by " << worst * 100 << "% of the plank";
  EXPECT_GE(turned, 45) << "the plank turned only " << turned << " degrees about its hinge";
  EXPECT_LT(box->transform()->GetChild(0)->position().y, at.y) << "the box's parts fall";
}

// --- blocks ---------------------------------------------------------------

TEST_F(BreakablesTest, BlocksFallOnlyForBallsTntAndPins) {
  // `pass` wins over everything: with it set, neither a ball nor TNT has any effect. Without it,
  // `reward10` makes a ball refresh the rope instead of dropping the block, and a car still does
  // nothing. With both off, only "Ball", "TNT" and "Target" make the block fall; a pin already
  // retagged "X" does not.
  const struct {
    const char* tag;
    bool pass, reward10;
    bool falls, refreshes;
  } kRows[] = {
      {"Ball", false, false, true, false}, {"TNT", false, false, true, false}, {"Target", false, false, true, false},
      {"Car", false, false, false, false}, {"X", false, false, false, false},  {"Ball", true, false, false, false},
      {"Ball", false, true, false, true},  {"TNT", true, true, false, false},  {"Car", false, true, false, false},
  };
  for (const auto& row : kRows) {
    // Each row gets its own rope, so a refresh flag raised by one row cannot show up in the next.
    // Plain blocks get one too, which would expose a refresh they should not cause.
    Rope3D* rope = Configured<Rope3D>("Rope", nullptr);
    Block* block = Configured<Block>("Block", [&](Block& b) {
      Body(b.gameObject(), true);
      b.gameObject()->AddComponent<BoxCollider>();
      b.transform()->SetPosition(vec3(30, -20, 0));
      b.isCollisionPassLevel = row.pass;
      b.isReward10 = row.reward10;
      b.rope3DReward10 = rope;
    });
    SetUpItem(block);
    block->OnCollisionEnter(HitOn(Thing("Other", row.tag, vec3(30, -22, 0))));
    EXPECT_EQ(!block->GetComponent<RigidBody>()->isKinematic(), row.falls)
        << row.tag << " pass " << row.pass << " reward10 " << row.reward10;
    EXPECT_EQ(rope->isRefushTime, row.refreshes) << row.tag << " pass " << row.pass << " reward10 " << row.reward10;
  }
}

TEST_F(BreakablesTest, ARewardBlockHitEverySecondKeepsItsRopeWaitingUntilOneAndAHalfSecondsAfter) {
  Rope3D* rope = Configured<Rope3D>("Rope", nullptr);
  Block* block = Configured<Block>("Block", [&](Block& b) {
    Body(b.gameObject(), true);
    b.isReward10 = true;
    b.rope3DReward10 = rope;
  });
  SetUpItem(block);
  SceneObject* ball = Thing("Ball", "Ball");
  for (int hit = 0; hit < 4; ++hit) {
    // Each hit has to restart the 1.5 s wait. If the first wait ran on, it would end at 1.5 s and
    // the check at 2 s, after the second hit, would fail.
    block->OnCollisionEnter(HitOn(ball));
    RunFor(1.0);
    EXPECT_TRUE(rope->isRefushTime) << "after hit " << hit;
  }
  block->OnCollisionEnter(HitOn(ball));
  // The last hit comes at 4 s, so the flag must still be up at 5.4 s and down at 5.6 s, on either
  // side of 5.5 s.
  RunFor(1.4);
  EXPECT_TRUE(rope->isRefushTime);
  RunFor(0.2);
  EXPECT_FALSE(rope->isRefushTime);
  EXPECT_TRUE(block->GetComponent<RigidBody>()->isKinematic()) << "a reward block never falls";
}

// --- chest keys --------------------------------------------------------------

struct KeyParts {
  ChestKey* key;
  SceneObject* model;
  ParticleSystem *idle, *burst;
  std::vector<SceneObject*> hidden;  // the children the pickup hides
};

class ChestKeyTest : public BreakablesTest {
 protected:
  KeyParts MakeKey() {
    KeyParts k{};
    k.key = Configured<ChestKey>("ChestKey", [&](ChestKey& c) {
      c.transform()->SetPosition(vec3(30, -20, 0));
      c.gameObject()->AddComponent<BoxCollider>()->SetTrigger(true);
      // Two triggers, so that the pickup has to disable all of them and not just one.
      c.gameObject()->AddComponent<BoxCollider>()->SetTrigger(true);
      SceneObject* idle = Object("Particle System", c.transform());
      k.idle = Particles(idle);
      k.model = Object("Model", c.transform());
      SceneObject* a = Object("New Sprite", c.transform());
      SceneObject* b = Object("New Sprite (1)", c.transform());
      k.burst = Particles(Object("GetEffect", c.transform()));
      // The burst's object is left out because it has to stay active to play when the key is
      // taken.
      k.hidden = {idle, k.model, a, b};
    });
    SetUpItem(k.key);
    return k;
  }
  static std::vector<bool> Active(const std::vector<SceneObject*>& objects) {
    std::vector<bool> out;
    for (auto* o : objects) out.push_back(o->activeSelf());
    return out;
  }
};

TEST_F(ChestKeyTest, AKeySparklesAndBobsWhileWaiting) {
  KeyParts k = MakeKey();
  EXPECT_FALSE(k.idle->isEmitting());
  Frame();
  EXPECT_TRUE(k.idle->isEmitting()) << "the sparkle starts before the first frame";
  // Up to 1.3 and back down, again and again.
  float lowest = 10, highest = -10, previous = 0;
  // `rising` starts at 1 because the first move is upwards, so that move is not counted as a turn.
  int turns = 0, rising = 1;
  for (int i = 0; i < 180; ++i) {
    Frame();
    const float y = k.model->transform()->localPosition().y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    // An unchanged height keeps the last direction, so a frame without movement at the top or
    // bottom does not add a turn.
    const int direction = y > previous ? 1 : y < previous ? -1 : rising;
    if (direction != rising) ++turns;
    rising = direction;
    previous = y;
  }
  EXPECT_NEAR(highest, 1.3f, 0.02f);
  EXPECT_NEAR(lowest, 0, 0.02f);
  EXPECT_GE(turns, 4) << "3 s of a 0.5 s yoyo";
}

TEST_F(ChestKeyTest, OnlyABallCollectsAKeyAndTwoBallsCountOne) {
  KeyParts k = MakeKey();
  Frame();
  // Starts at 2 so that adding one, which gives 3, can be told from setting the counter to 1.
  lm->nowLevelGetKeyTemp = 2;
  k.key->OnTriggerEnter(Thing("Pin", "Target")->GetComponent<Collider>());
  k.key->OnTriggerEnter(Thing("Cube", "Untagged")->GetComponent<Collider>());
  EXPECT_EQ(lm->nowLevelGetKeyTemp, 2);
  EXPECT_FALSE(k.key->IsGet());
  EXPECT_FALSE(k.burst->isEmitting());

  k.key->OnTriggerEnter(Thing("Ball", "Ball")->GetComponent<Collider>());
  // Calling the handler directly goes round the disabled colliders, so the key itself has to
  // remember that it was taken.
  k.key->OnTriggerEnter(Thing("Ball", "Ball")->GetComponent<Collider>());
  EXPECT_EQ(lm->nowLevelGetKeyTemp, 3) << "one key, whatever the number of balls";
  EXPECT_TRUE(k.key->IsGet());
  EXPECT_THAT(Active(k.hidden), Each(false));
  for (auto* c : k.key->gameObject()->GetComponents<BoxCollider>()) EXPECT_FALSE(c->enabled());
  EXPECT_TRUE(k.burst->isEmitting());
  EXPECT_TRUE(k.key->gameObject()->activeSelf()) << "the key itself stays, only its parts go";

  k.key->OnReset();
  EXPECT_FALSE(k.key->IsGet()) << "a reset waits for a ball again";
}

// --- lucky boxes --------------------------------------------------------------

class LuckyBoxTest : public BreakablesTest {
 protected:
  LuckyBox* MakeBox(ParticleSystem** burst = nullptr) {
    LuckyBox* box = Configured<LuckyBox>("LuckyBox", [&](LuckyBox& b) {
      b.gameObject()->tag = "LuckyBox";
      b.transform()->SetPosition(vec3(30, -20, 0));
      b.gameObject()->AddComponent<BoxCollider>()->SetTrigger(true);
      ParticleSystem* ps = Particles(Object("GetEffect", b.transform()));
      // `burst` is optional; only the test that checks the effect asks for it.
      if (burst) *burst = ps;
    });
    SetUpItem(box);
    return box;
  }
};

TEST_F(LuckyBoxTest, ABoxIsPresentOnlyWhileTheHudHoldsNone) {
  for (bool carried : {false, true}) {
    ui->isGetLuckBox = carried;
    ui->luckBoxICON->gameObject()->SetActive(!carried);  // the wrong way round at first
    LuckyBox* box = MakeBox();
    // The frame gives the box the chance to settle against the HUD. A carried box hides this one
    // and shows the icon; otherwise it is the other way round.
    Frame();
    EXPECT_EQ(box->gameObject()->activeSelf(), !carried) << carried;
    EXPECT_EQ(Shown(ui->luckBoxICON), carried) << carried;
  }
}

TEST_F(LuckyBoxTest, CollectingRaisesTheStockByExactlyOneWithThePass) {
  UserData::LuckyBoxNumber(4);
  ParticleSystem* burst = nullptr;
  LuckyBox* box = MakeBox(&burst);
  Frame();
  // Capturing starts before the first Get, so the count covers both calls. The logged total is the
  // saved stock, still 4 because the new box is held only in the temporary counter.
  LogCapture log;
  box->Get();
  box->Get();  // a second ball touching it
  EXPECT_EQ(lm->nowLevelGetLuckyBoxTemp, 1);
  EXPECT_EQ(UserData::LuckyBoxNumber(), 4) << "a level left unpassed and played again must not count it twice";
  EXPECT_EQ(log.Count(LogChannel::Game, "获得宝箱==>  总计持有:4"), 1);
  EXPECT_TRUE(box->isGet);
  EXPECT_TRUE(burst->isEmitting());
  EXPECT_TRUE(ui->isGetLuckBox);
  EXPECT_TRUE(Shown(ui->luckBoxICON));
  RunFor(0.35);
  EXPECT_EQ(box->transform()->localScale(), vec3(0)) << "it shrinks away over 0.3 s";
  // Passing the level moves the pending box into the stock, 4 + 1 = 5, and clears the counter so
  // that the same box cannot be added again.
  gm->PassLevel();
  EXPECT_EQ(UserData::LuckyBoxNumber(), 5);
  EXPECT_EQ(lm->nowLevelGetLuckyBoxTemp, 0);
}

TEST_F(LuckyBoxTest, ABlockDyCollectsTheLuckyBoxThatTouchesIt) {
  LuckyBox* box = MakeBox();
  Frame();
  // The BlockDy receives the touch and passes it on. The result must match a direct Get: the box
  // is marked as taken and the counter goes from 0 to 1.
  BlockDy* dy = Configured<BlockDy>("BlockDy", nullptr);
  SceneObject* stranger = Thing("Other", "Untagged");
  dy->OnTriggerEnter(stranger->GetComponent<Collider>());
  // A "LuckyBox" tag without the component is harmless.
  dy->OnTriggerEnter(Thing("Fake", "LuckyBox")->GetComponent<Collider>());
  EXPECT_FALSE(box->isGet);
  EXPECT_EQ(lm->nowLevelGetLuckyBoxTemp, 0);
  dy->OnTriggerEnter(box->GetComponent<Collider>());
  EXPECT_TRUE(box->isGet);
  EXPECT_EQ(lm->nowLevelGetLuckyBoxTemp, 1);
}

}  // namespace
}  // namespace pincut::gametest
