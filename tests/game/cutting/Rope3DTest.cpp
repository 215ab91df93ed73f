#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"
#include "game/cutting/Rope3D.h"
#include "game/pieces/Ball.h"
#include "tests/game/GameFixture.h"

namespace pincut::gametest {
namespace {

using ::testing::ElementsAre;

// A rope item: a hook at the top, the rope on a child (12 elements of 0.5 from
// y = 10 down to y = 4, hooked at its first particle), and for a reward level
// the replacement rope and the balls it holds.
struct RopeSpec {
  std::string name;
  float x = 0;
  bool isStaicRope = false;
  bool isDispared = false;
  bool reward = false;
};

std::string RopeJson(const std::string& owner, float x) {
  return R"J({"type": "Rope", "particleCount": 13, "start": [)J" + std::to_string(x) + R"J(, 10, 0], "end": [)J" +
         std::to_string(x) + R"J(, 4, 0], "attachments": [{"particle": 0, "target": "@)J" + owner +
         R"J(/HookModel", "type": "Fixed"}]})J";
}

std::string RopeItemJson(const RopeSpec& r) {
  std::string item = R"J({"name": ")J" + r.name + R"J(", "position": [)J" + std::to_string(r.x) +
                     R"J(, 0, 0], "components": [{"type": "Rope3D", "rope": "@)J" + r.name + R"J(/Rope#Rope")J";
  if (r.isStaicRope) item += R"J(, "isStaicRope": true)J";
  if (r.isDispared) item += R"J(, "isDispared": true)J";
  if (r.reward) item += R"J(, "connctBalls": ["@Ball#Ball"], "twoRopeForReward": "@)J" + r.name + R"J(/Second")J";
  item += R"J(}], "children": [{"name": "HookModel", "position": [0, 10, 0], "active": false},
      {"name": "Rope", "components": [)J" +
          RopeJson(r.name, 0) + "]}";
  if (r.reward)
    item += R"J(, {"name": "Second", "active": false, "children": [{"name": "Rope", "components": [)J" +
            RopeJson(r.name, 0.5f) + "]}]}";
  return item + "]}";
}

std::string RopeLevelJson(const std::vector<RopeSpec>& ropes, bool isBossLevel) {
  LevelSpec spec = Spec(3, isBossLevel);
  spec.extraComponents = R"J(, {"type": "RopeSolver"})J";
  std::string items;
  for (const RopeSpec& r : ropes) {
    items += std::string(items.empty() ? "" : ", ") + "\"@" + r.name + "#Rope3D\"";
    spec.extraChildren += ", " + RopeItemJson(r);
  }
  spec.extraLevelFields = ", \"levelItems\": [" + items + "]";
  return LevelJson(spec);
}

class Rope3DTest : public GameTest {
 protected:
  // Plays a rope level as `kind` number 2, standing in slot `total`. Without
  // the scissor a swipe starts where the rope itself saw the press.
  void Play(const std::vector<RopeSpec>& ropes, LevelType kind = LevelType::Small, int total = 1,
            bool withScissor = false) {
    Content::Get().Write(std::string("Level/") + LevelTypeName(kind) + "/2",
                         RopeLevelJson(ropes, kind == LevelType::Boss));
    LevelStruct r;
    r.NowLevelType(kind);
    r.SmallId(2);
    r.BossId(2);
    r.RewardId(2);
    r.TotalCount(total);
    MakeCamera();
    MakeAudio();
    if (withScissor) MakeScissor();
    MakeUI();
    MakeManagers();
    Frame();
    ASSERT_TRUE(level());
    ASSERT_EQ(level()->RopeCount, int(ropes.size()));
    for (Rope3D* item : Items()) Freeze(item->rope);
  }
  std::vector<Rope3D*> Items() const { return level()->GetItems<Rope3D>(); }

  // Holds every particle where `at` puts it (in level space): exact geometry.
  static void Freeze(Rope* rope, std::function<vec3(int i, vec3 now)> at = nullptr) {
    ASSERT_TRUE(rope && rope->isBuilt());
    RopeSimulation& sim = rope->solver()->simulation();
    std::vector<int> order;
    for (const RopeElement& e : rope->elements()) order.push_back(e.particle1);
    order.push_back(rope->elements().back().particle2);
    const float x = sim.positions()[order[0]].x;
    for (size_t i = 0; i < order.size(); ++i) {
      const vec3 straight(x, 10 - 0.5f * float(i), 0);
      const vec3 p = at ? at(int(i), straight) : straight;
      sim.positions()[order[i]] = vec4(p, 0);
      sim.velocities()[order[i]] = vec4(0);
      sim.invMasses()[order[i]] = 0;
    }
  }

  // Where the ropes see world (x, y) under the pointer.
  vec2 At(vec2 xy) const { return ScreenAt(xy, level()->transform()->position()); }
  void Down(vec2 xy) {
    input().Queue(RawInputEvent::MouseDown(At(xy)));
    Frame();
  }
  void Up(vec2 xy) {
    input().Queue(RawInputEvent::MouseUp(At(xy)));
    Frame();
  }
  // Pointer down at `from`, dragged, up at `to`.
  void Swipe(vec2 from, vec2 to, int frames = 6) {
    Down(from);
    for (int k = 1; k <= frames; ++k) {
      input().Queue(RawInputEvent::MouseMove(At(glm::mix(from, to, float(k) / float(frames)))));
      Frame();
    }
    Up(to);
  }
  // Runs until the rope count drops (a tear), false if none within a second.
  bool UntilTorn() {
    const int ropes = level()->RopeCount;
    return RunUntil([&] { return level()->RopeCount < ropes; }, 1);
  }
  static int Elements(Rope3D* item) { return int(item->rope->elements().size()); }
};

TEST_F(Rope3DTest, ASwipeTearsTheRopeItCrossesAfterTheDelay) {
  Play({{"Rope3D (1)", -2}});
  Rope3D* item = Items()[0];
  EXPECT_TRUE(item->transform()->Find("HookModel")->gameObject()->activeSelf()) << "shown by the reset";
  Swipe({-5, 7.2f}, {5, 7.2f});
  const double released = Now();
  EXPECT_EQ(Elements(item), 12);
  EXPECT_EQ(level()->RopeCount, 1);
  ASSERT_TRUE(UntilTorn());
  EXPECT_NEAR(Now() - released, 0.2, 1.5 * kFrame);
  EXPECT_EQ(Elements(item), 5) << "torn at element 5, the rest trimmed";
  EXPECT_EQ(level()->RopeCount, 0);
  SceneObject* effect = Named("Effect/CutEffect");
  ASSERT_TRUE(effect);
  EXPECT_NEAR(glm::distance(effect->transform()->position(), vec3(-2, 7.2f, 0)), 0, 1e-3);
  EXPECT_THAT(Played(), ElementsAre(0));
  RunFor(2.1);
  EXPECT_FALSE(Named("Effect/CutEffect"));
}

TEST_F(Rope3DTest, ASwipeCrossingManyElementsTearsAtTheHighestIndex) {
  Play({{"Rope3D (1)", -2}});
  Rope3D* item = Items()[0];
  // A zigzag about x = -2: a vertical swipe there crosses every element.
  Freeze(item->rope, [](int i, vec3 p) { return vec3(i % 2 ? -1.5f : -2.5f, p.y, 0); });
  Swipe({-2, 11}, {-2, 3.5f});
  ASSERT_TRUE(UntilTorn());
  EXPECT_EQ(Elements(item), 11);
  SceneObject* effect = Named("Effect/CutEffect");
  ASSERT_TRUE(effect);
  EXPECT_NEAR(glm::distance(effect->transform()->position(), vec3(-2, 4.25f, 0)), 0, 1e-3)
      << "at the crossing of the chosen element";
  RunFor(0.5);
  EXPECT_EQ(Count("Effect/CutEffect"), 1) << "one tear per rope and swipe";
  EXPECT_EQ(level()->RopeCount, 0);
}

TEST_F(Rope3DTest, TapsAndStrictTouchesTearNothing) {
  Play({{"Rope3D (1)", -2}});
  Rope3D* item = Items()[0];
  Swipe({-2.5f, 7.2f}, {-2.5f, 7.2f}, 0);  // a tap
  EXPECT_FALSE(item->isActiveScissor) << "the cool-down runs all the same";
  RunFor(0.5);
  // Exact geometry does not survive the screen, so these two go straight in.
  item->cutData = {vec3(-5, 7.2f, 0), vec3(-2, 7.2f, 0)};  // ends exactly on the rope
  item->Cut();
  item->cutData = {vec3(-5, 7, 0), vec3(5, 7, 0)};  // through a particle: both elements only touch it
  item->Cut();
  RunFor(0.5);
  EXPECT_EQ(Elements(item), 12);
  EXPECT_EQ(level()->RopeCount, 1);
  EXPECT_FALSE(Named("Effect/CutEffect"));
}

TEST_F(Rope3DTest, OneSwipeTearsEveryRopeItCrosses) {
  Play({{"Rope3D (1)", -2}, {"Rope3D (2)", 2}, {"Rope3D (3)", 6}});
  Swipe({-5, 7.2f}, {4, 6.2f});
  RunFor(0.3);
  const auto items = Items();
  EXPECT_EQ(Elements(items[0]), 6);   // crossed at y = 6.87
  EXPECT_EQ(Elements(items[1]), 7);   // at y = 6.42
  EXPECT_EQ(Elements(items[2]), 12);  // beyond the swipe's end
  EXPECT_EQ(level()->RopeCount, 1);
  EXPECT_EQ(Count("Effect/CutEffect"), 2);
}

TEST_F(Rope3DTest, TheCoolDownIgnoresReleasesButRecordsPresses) {
  Play({{"Rope3D (1)", -2}});
  Rope3D* item = Items()[0];
  Swipe({-4, 9}, {-3, 9}, 1);  // misses, and starts the 0.39 s cool-down
  EXPECT_FALSE(item->isActiveScissor);
  Swipe({-5, 7.2f}, {5, 7.2f}, 2);  // a whole swipe inside it: ignored
  Down({-5, 6.2f});                 // a press inside it: recorded
  RunFor(0.35);
  EXPECT_EQ(Elements(item), 12);
  EXPECT_TRUE(item->isActiveScissor);
  Up({5, 6.2f});
  ASSERT_TRUE(UntilTorn());
  EXPECT_EQ(Elements(item), 7) << "cut along the swipe that began with the recorded press";
}

// The scissor stands at its press point at its own depth; the rope takes that
// press at its own depth, like the release, so a tap stays a point.
TEST_F(Rope3DTest, WithTheScissorShownTheSwipeStartsAtItsPress) {
  Play({{"Rope3D (1)", -2}}, LevelType::Small, 1, true);
  Rope3D* item = Items()[0];
  Swipe({-2.01f, 7.2f}, {-2.01f, 7.2f}, 0);  // a tap just beside the rope
  RunFor(0.5);
  EXPECT_EQ(Elements(item), 12);
  Down({-2, 7.2f});  // and a slow tap right on it
  Frames(2);
  Up({-2, 7.2f});
  RunFor(0.5);
  EXPECT_EQ(Elements(item), 12);

  Down({-5, 7.2f});
  input().Queue(RawInputEvent::MouseMove(At({5, 7.2f})));
  Frame();
  ASSERT_GT(scissor->transform()->localScale().x, 0);
  item->cutData.stratPoint = vec3(-5, 9.2f, 0);  // as if the rope had seen another press
  Up({5, 7.2f});
  EXPECT_NEAR(item->cutData.stratPoint.x, -5, 1e-3);
  EXPECT_NEAR(item->cutData.stratPoint.y, 7.2f, 1e-3);
  ASSERT_TRUE(UntilTorn());
  EXPECT_EQ(Elements(item), 5);
}

TEST_F(Rope3DTest, RopesIgnoreTheSwipeOfAFingerHeldOverTheUnlockButNotThePause) {
  Play({{"Rope3D (1)", -2}}, LevelType::Small, 1, true);
  Rope3D* item = Items()[0];
  scissor->isPressing = true;
  Swipe({-5, 7.2f}, {5, 7.2f});
  RunFor(0.5);
  EXPECT_EQ(Elements(item), 12);
  scissor->isPressing = false;
  scissor->Lock();  // paused, and the scissor hidden: the rope cuts from its own press
  Swipe({-5, 7.2f}, {5, 7.2f});
  ASSERT_TRUE(UntilTorn());
  EXPECT_EQ(Elements(item), 5);
}

TEST_F(Rope3DTest, ParticlesAreShiftedIntoTheLevelsSlot) {
  Play({{"Rope3D (1)", -2}}, LevelType::Small, 3);
  ASSERT_EQ(World(level()->transform()->position()).x, 100);
  Rope3D* item = Items()[0];
  Swipe(SceneOf({95, 7.2f}), SceneOf({105, 7.2f}));
  ASSERT_TRUE(UntilTorn());
  EXPECT_EQ(Elements(item), 5);
  EXPECT_NEAR(World(Named("Effect/CutEffect")->transform()->position()).x, 98, 1e-3);
}

TEST_F(Rope3DTest, APressThatBeginsOverAControlCutsNothing) {
  Play({{"Rope3D (1)", -2}});
  Rope3D* item = Items()[0];
  input().Queue(RawInputEvent::MouseDown(ui->resetBtn->GetComponent<RectTransform>()->screenCenter()));
  Frame();
  input().Queue(RawInputEvent::MouseMove(At({-5, 7.2f})));
  Frame();
  Up({5, 7.2f});
  RunFor(0.5);
  EXPECT_TRUE(item->IsTouchInUI);
  EXPECT_EQ(Elements(item), 12);
  // The next press on the play field cuts again.
  Swipe({-5, 7.2f}, {5, 7.2f});
  EXPECT_FALSE(item->IsTouchInUI);
  EXPECT_TRUE(UntilTorn());
}

TEST_F(Rope3DTest, OnAPhoneTheFirstFingerSwipes) {
  Application::platform = RuntimePlatform::Android;
  Play({{"Rope3D (1)", -2}});
  Rope3D* item = Items()[0];
  auto fingerSwipe = [&](vec2 from, vec2 to) {
    input().Queue(RawInputEvent::TouchEvent(0, TouchPhase::Began, from));
    Frame();
    input().Queue(RawInputEvent::TouchEvent(0, TouchPhase::Moved, to));
    Frame();
    input().Queue(RawInputEvent::TouchEvent(0, TouchPhase::Ended, to));
    Frame();
    RunFor(0.5);
  };
  fingerSwipe(ui->resetBtn->GetComponent<RectTransform>()->screenCenter(), At({5, 7.2f}));
  EXPECT_EQ(Elements(item), 12) << "it began on a button";
  fingerSwipe(At({-5, 7.2f}), At({5, 7.2f}));
  EXPECT_EQ(Elements(item), 5);
}

TEST_F(Rope3DTest, AStaticRopeKeepsItsElementsAndAVanishingRopeGoes) {
  Play({{.name = "Rope3D (1)", .x = -2, .isStaicRope = true}, {.name = "Rope3D (2)", .x = 2, .isDispared = true}});
  const auto items = Items();
  const int32_t before = items[0]->rope->elements()[5].particle1;
  Swipe({-5, 7.2f}, {5, 7.2f});
  RunFor(0.3);
  EXPECT_EQ(level()->RopeCount, 0);
  EXPECT_EQ(Elements(items[0]), 12);
  EXPECT_NE(items[0]->rope->elements()[5].particle1, before) << "but it is torn there";
  EXPECT_TRUE(items[0]->rope->gameObject()->activeSelf());
  EXPECT_FALSE(items[1]->rope->gameObject()->activeSelf());
  EXPECT_TRUE(items[1]->gameObject()->activeSelf()) << "the item itself stays";
}

// Where a vanished rope hung is air: a second swipe there tears nothing and
// counts nothing.
TEST_F(Rope3DTest, AVanishedRopeCannotBeCutAgain) {
  Play({{.name = "Rope3D (1)", .x = -2, .isDispared = true}, {.name = "Rope3D (2)", .x = 2}});
  Rope3D* vanished = Items()[0];
  Swipe({-5, 7.2f}, {-1, 7.2f});
  ASSERT_TRUE(UntilTorn());
  ASSERT_FALSE(vanished->rope->gameObject()->activeSelf());
  RunFor(0.5);
  Swipe({-5, 8.8f}, {-1, 8.8f});  // through what was left hanging from the hook
  RunFor(0.5);
  EXPECT_EQ(level()->RopeCount, 1);
  EXPECT_EQ(Count("Effect/CutEffect"), 1) << "only the first tear's effect";
}

// A release counts only for a rope that saw its press: the level that a
// press on a button replaces (Next, restart) brings ropes that saw none.
TEST_F(Rope3DTest, ARopeMadeBetweenAPressAndItsReleaseIgnoresTheRelease) {
  Play({{"Rope3D (1)", -2}});
  Down({1, 12});
  lm->RestLevel();
  for (Rope3D* item : Items()) Freeze(item->rope);
  Rope3D* fresh = Items()[0];
  // Released above the rope's hook: from the level's origin, where a fresh
  // rope's start point lies, to here the line crosses the rope at y = 4.8.
  input().Queue(RawInputEvent::MouseMove(At({-5, 12})));
  Frame();
  Up({-5, 12});
  RunFor(0.5);
  EXPECT_EQ(Elements(fresh), 12);
  EXPECT_EQ(level()->RopeCount, 1);
  EXPECT_TRUE(fresh->isActiveScissor) << "no cool-down either";
  Swipe({-5, 7.2f}, {5, 7.2f});
  EXPECT_TRUE(UntilTorn()) << "its own next swipe cuts";
}

TEST_F(Rope3DTest, CuttingTheLastRopeFailsTheLevelAndTheSecondTimeOffersTheSkip) {
  Play({{"Rope3D (1)", -2}, {"Rope3D (2)", 2}});
  auto resetShown = [&] { return ui->resetBtn_Center->transform()->localScale().x >= 0.5f; };
  Swipe({-5, 7.2f}, {-1, 7.2f});
  ASSERT_TRUE(UntilTorn());
  EXPECT_EQ(lm->cutLastRopeThenFaillLevelCount, 0) << "a rope is left";
  RunFor(0.3);
  Swipe({1, 7.2f}, {5, 7.2f});
  ASSERT_TRUE(UntilTorn());
  EXPECT_EQ(lm->cutLastRopeThenFaillLevelCount, 1);
  EXPECT_TRUE(lm->NowPropress);
  RunFor(2.9);
  EXPECT_FALSE(resetShown());
  RunFor(0.4);
  EXPECT_TRUE(resetShown());
  EXPECT_FALSE(Shown(ui->skipBtn_InGame));

  // A restart keeps the count: the next loss offers the skip too.
  ui->OnClikResetBtn_Center();
  RunFor(0.3);
  EXPECT_FALSE(resetShown());
  for (Rope3D* item : Items()) Freeze(item->rope);
  Swipe({-5, 7.2f}, {5, 7.2f});
  ASSERT_TRUE(UntilTorn());
  EXPECT_EQ(lm->cutLastRopeThenFaillLevelCount, 2);
  EXPECT_TRUE(lm->cor);
  RunFor(2.9);
  EXPECT_FALSE(Shown(ui->skipBtn_InGame));
  RunFor(0.2);
  EXPECT_TRUE(Shown(ui->skipBtn_InGame));
  RunFor(0.2);
  EXPECT_TRUE(resetShown()) << "popped in with it";
}

// Ropes take swipes whatever the scissor does, so a passed level's ropes can
// still be cut: before the next level comes, while it slides out of view, or
// under its level-complete screen. None of that is a lost attempt.
TEST_F(Rope3DTest, CuttingTheRopesOfAPassedLevelIsNoLoss) {
  for (int window : {0, 1, 2}) {
    SCOPED_TRACE(window == 0 ? "before the next level" : window == 1 ? "during the slide" : "under the screen");
    SetUp();
    Play({{"Rope3D (1)", -2}}, window == 2 ? LevelType::Boss : LevelType::Small);
    Level* passed = level();
    gm->PassLevel();
    if (window == 1) {
      ASSERT_TRUE(RunUntil([&] { return level() != passed; }, 1));
      Frame();
    }
    // Where the passed level's rope now counts as standing: the record has
    // moved on during the slide.
    const float x = window == 1 ? 48.0f : -2.0f;
    Swipe(SceneOf({x - 3, 7.2f}), SceneOf({x + 3, 7.2f}));
    RunFor(0.3);
    EXPECT_EQ(passed->RopeCount, 0) << "torn";
    EXPECT_EQ(lm->cutLastRopeThenFaillLevelCount, 0);
    RunFor(4);
    EXPECT_EQ(ui->resetBtn_Center->transform()->localScale(), vec3(0));
    TearDown();
  }
}

TEST_F(Rope3DTest, ARewardLevelGivesASecondTryAndThenPasses) {
  Play({{.name = "Rope3D (1)", .x = -2, .reward = true}}, LevelType::Reward);
  Rope3D* item = Items()[0];
  Ball* ball = item->connctBalls[0];
  ASSERT_TRUE(ball);
  const vec3 home = ball->transform()->localPosition();
  Swipe({-5, 7.2f}, {5, 7.2f});
  ASSERT_TRUE(UntilTorn());
  EXPECT_EQ(lm->cutLastRopeThenFaillLevelCount, 0) << "a reward level never counts a loss";
  EXPECT_FALSE(lm->NowPropress);
  ball->transform()->SetLocalPosition(home + vec3(3, -5, 0));

  RunFor(2.95);
  EXPECT_FALSE(lm->isRewardPassOnece);
  EXPECT_EQ(gm->nowLevelData.RewardCount(), 0);
  RunFor(0.1);
  // The second try: balls back, the replacement rope in place, one marker out.
  EXPECT_TRUE(lm->isRewardPassOnece);
  EXPECT_EQ(gm->nowLevelData.RewardCount(), 1);
  EXPECT_EQ(ball->transform()->localPosition(), home);
  EXPECT_EQ(ball->GetComponent<RigidBody>()->velocity(), vec3(0));
  Transform* second = item->transform()->Find("Second");
  EXPECT_TRUE(second->gameObject()->activeSelf());
  EXPECT_EQ(item->rope.get(), second->GetChild(0)->gameObject()->GetComponent<Rope>());
  EXPECT_FALSE(item->transform()->Find("Rope")->gameObject()->activeSelf());
  EXPECT_THAT(Lit(hud.rewardMarkers), ElementsAre(true, false));
  EXPECT_FALSE(level()->isPassed);

  Freeze(item->rope);
  Swipe({-5, 7.2f}, {5, 7.2f});
  ASSERT_TRUE(UntilTorn());
  EXPECT_EQ(Elements(item), 5);
  RunFor(2.95);
  EXPECT_FALSE(Shown(ui->LevelDonePANEL));
  RunFor(0.1);
  // Passed anyway: the markers went out as the pass began.
  EXPECT_TRUE(level()->isPassed || Shown(ui->LevelDonePANEL));
  EXPECT_THAT(Lit(hud.rewardMarkers), ElementsAre(false, false));
  EXPECT_EQ(gm->nowLevelData.RewardCount(), 0);
  EXPECT_FALSE(lm->isRewardPassOnece);
  EXPECT_TRUE(Shown(ui->LevelDonePANEL));
  EXPECT_EQ(ui->lastPassUI, PassUIType::WachVideo);
}

TEST_F(Rope3DTest, APassByThePinsEndsTheRewardWait) {
  Play({{.name = "Rope3D (1)", .x = -2, .reward = true}}, LevelType::Reward);
  Swipe({-5, 7.2f}, {5, 7.2f});
  ASSERT_TRUE(UntilTorn());
  RunFor(1);
  level()->NowPassLevelNum = level()->PassLevelNum;
  level()->CheckPassLevel();
  RunFor(3);
  EXPECT_FALSE(lm->isRewardPassOnece);
  EXPECT_EQ(gm->nowLevelData.RewardCount(), 0);
  EXPECT_FALSE(Items()[0]->transform()->Find("Second")->gameObject()->activeSelf());
}

TEST_F(Rope3DTest, TheRefreshTimerHoldsTheRewardDecision) {
  Play({{.name = "Rope3D (1)", .x = -2, .reward = true}}, LevelType::Reward);
  Rope3D* item = Items()[0];
  Swipe({-5, 7.2f}, {5, 7.2f});
  ASSERT_TRUE(UntilTorn());  // the wait begins at the tear
  RunFor(2.5);
  item->RefushTime();
  EXPECT_TRUE(item->isRefushTime);
  RunFor(1);
  item->RefushTime();  // hit again: a new 1.5 s window
  RunFor(1.4);
  EXPECT_TRUE(item->isRefushTime);
  EXPECT_FALSE(lm->isRewardPassOnece) << "still waiting, 4.9 s after the tear";
  RunFor(0.2);
  EXPECT_FALSE(item->isRefushTime);
  RunFor(1);
  EXPECT_TRUE(lm->isRewardPassOnece) << "decided within a second of the window's end";
}

}  // namespace
}  // namespace pincut::gametest
