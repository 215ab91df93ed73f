/*
 * Runs whole levels and checks what they do in play: counting pins and ropes, throwing balls,
 * bringing up the reset button, and dressing pins, balls, mini balls and the background. Level
 * JSON and stored ids are written before MakeGame, because the first level is loaded from them,
 * and a Frame then lets it settle. Skins take hold at different times (balls at once, old pin
 * models gone at the end of the frame, mini balls after 0.1 s), so the waits ahead of the checks
 * matter.
 */
#include "engine/render/Mesh.h"
#include "game/cutting/Rope3D.h"
#include "game/pieces/Ball.h"
#include "game/pieces/Block_X.h"
#include "tests/game/GameFixture.h"

namespace pincut::gametest {
namespace {

class LevelTest : public GameTest {
 protected:
  // Loads `json` as Level/Small/<n> through the record, as the game does.
  void Play(int n, const std::string& json) {
    Content::Get().Write("Level/Small/" + std::to_string(n), json);
    LevelStruct().SmallId(n);
    MakeGame();
    Frame();
    // A fatal failure here leaves only Play, not the test that called it.
    ASSERT_TRUE(level());
  }
  // Gives the names of the live objects under the pin's Model, in child order. Destroyed ones can
  // still hang there until the frame ends, so they are left out; a pin without a Model gives an
  // empty list.
  std::vector<std::string> ModelChildren(Transform* pin) const {
    std::vector<std::string> out;
    Transform* model = pin->Find("Model");
    for (int i = 0; model && i < model->childCount(); ++i)
      if (!model->GetChild(i)->gameObject()->IsDestroyed()) out.push_back(model->GetChild(i)->gameObject()->name);
    return out;
  }
};

TEST_F(LevelTest, CountsItsPinsAndRopesAndOwnsItsItems) {
  LevelSpec spec = Spec(5);
  // The gate stands between the two ropes so that the checks show GetItems picking by type while
  // keeping the list order. The names after @ refer to the children declared just below.
  spec.extraLevelFields = R"J(, "levelItems": ["@Rope A#Rope3D", "@Gate#Block_X", "@Rope B#Rope3D"])J";
  spec.extraChildren = R"J(, {"name": "Rope A", "components": [{"type": "Rope3D"}]},
                             {"name": "Gate", "components": [{"type": "Block_X"}]},
                             {"name": "Rope B", "position": [2, 3, 0], "components": [{"type": "Rope3D"}]})J";
  Play(6, LevelJson(spec));
  EXPECT_EQ(level()->PassLevelNum, 5);
  EXPECT_EQ(level()->RopeCount, 2);
  const auto ropes = level()->GetItems<Rope3D>();
  ASSERT_EQ(ropes.size(), 2u);
  EXPECT_EQ(ropes[0]->gameObject()->name, "Rope A");
  EXPECT_EQ(ropes[1]->gameObject()->name, "Rope B");
  EXPECT_EQ(level()->GetItem<Block_X>()->gameObject()->name, "Gate");
  for (auto& item : level()->levelItems) EXPECT_EQ(item->baseLevel.get(), level());
  EXPECT_EQ(ropes[1]->Pos, vec3(2, 3, 0)) << "recorded by the reset right after creation";
  EXPECT_TRUE(level()->GetItems<Ball>().empty());
}

TEST_F(LevelTest, ThrowsItsBallsOnTheTimerAndThenStops) {
  Content::Get().Write("Pieces/ThrownBall", R"J({"name": "Thrown", "tag": "Ball",
    "components": [{"type": "RigidBody", "mass": 1}, {"type": "SphereCollider"}, {"type": "Ball"}],
    "children": [{"name": "Skin"}]})J");
  LevelSpec spec = Spec(3);
  spec.balls = 0;
  spec.extraLevelFields = R"J(, "throwData": {"isThrowBall": true, "Force": 5, "Dir": [1, 0, 0],
      "throwInitPos": "@ThrowPoint", "ballTemplate": {"asset": "Pieces/ThrownBall"},
      "MaxThrowCount": 3, "MaxTimer": 2})J";
  spec.extraChildren = R"J(, {"name": "ThrowPoint", "position": [5, 8, 0]})J";
  // The skin is chosen before the level loads; each thrown ball must then carry Balls/4 as child 0
  // in place of the template's own Skin child.
  UserData::CollectBall_Id(4);
  Play(7, LevelJson(spec));
  const double start = Now();
  std::vector<double> thrownAt;
  // Throws are due at about 2, 4 and 6 s. Running on to 9 s would also catch a fourth at 8 s,
  // which MaxThrowCount has to prevent.
  while (Now() - start < 9) {
    Frame();
    const auto balls = level()->gameObject()->GetComponentsInChildren<Ball>();
    // The level starts with no balls, so a longer list means a throw in this very frame. The
    // position check below relies on that: the ball has had no time to travel far from x = 5.
    if (balls.size() > thrownAt.size()) {
      thrownAt.push_back(Now() - start);
      Ball* ball = balls.back();
      EXPECT_EQ(ball->transform()->parent(), level()->transform());
      EXPECT_EQ(ball->transform()->GetChild(0)->gameObject()->name, "Balls/4");
      EXPECT_GT(ball->GetComponent<RigidBody>()->velocity().x, 0.1f) << "pushed along Dir";
      EXPECT_NEAR(ball->transform()->position().x, 5, 0.2f);
    }
  }
  ASSERT_EQ(thrownAt.size(), 3u);
  // About every 2 s: the step times add up in float, so each wait may run one step long.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(thrownAt[i], 2.0 * (i + 1), 0.1) << i;
  EXPECT_TRUE(level()->throwData.isShutDown);
  EXPECT_EQ(level()->throwData.nowThrowCount, 3);
}

TEST_F(LevelTest, TheTryTimerShowsTheResetButtonThirteenSecondsIn) {
  MakeGame();
  Frame();
  Transform* centre = ui->resetBtn_Center->transform();
  RunFor(12.9);
  EXPECT_EQ(centre->localScale(), vec3(0));
  RunFor(0.4);
  EXPECT_EQ(centre->localScale(), vec3(1));
  // Once per level: hidden again, it stays hidden.
  ui->HideResetBtn();
  // Longer than a second full wait of 13 s, so a timer that started over would show up here.
  RunFor(15);
  EXPECT_EQ(centre->localScale(), vec3(0));
}

// A level passed late in its first 10 s is still in the scene while the camera
// slides on; its try timer must not put the reset button over the next level.
TEST_F(LevelTest, ALevelLeftBehindDoesNotFailTheNextOne) {
  MakeGame();
  Frame();
  RunFor(9.0);
  gm->PassLevel();
  RunFor(1.0);
  ASSERT_EQ(gm->nowLevelData.TotalCount(), 2);
  // Both levels have to be alive at this point, otherwise the old level's timer could not fire and
  // the check below would prove nothing. That timer would reach 13 s three seconds from now.
  ASSERT_EQ(LevelCount(), 2) << "the old level is still sliding away";
  RunFor(6);  // 16 s after the first level began, 6 s into the second
  EXPECT_EQ(ui->resetBtn_Center->transform()->localScale(), vec3(0));
  RunFor(8);  // the second level's own 13 s
  EXPECT_EQ(ui->resetBtn_Center->transform()->localScale(), vec3(1));
}

TEST_F(LevelTest, PinsWearTheSkinVariantsInTurnExceptOnARewardLevel) {
  LevelStruct().SmallId(5);
  MakeGame();
  Frame();
  Transform* pins = level()->transform()->Find("TargetParent");
  ASSERT_EQ(pins->childCount(), 5);
  level()->UpdateTargetSkin(30);
  Frame();  // the old models go at the end of the frame
  // Three variants shared out by pin index modulo 3, so pins 3 and 4 start again at variants 0 and
  // 1.
  const char* kVariants[] = {"Target/3/0", "Target/3/1", "Target/3/2", "Target/3/0", "Target/3/1"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    Transform* pin = pins->GetChild(i);
    EXPECT_THAT(ModelChildren(pin), ::testing::ElementsAre(kVariants[i]));
    Transform* skin = pin->Find("Model")->GetChild(0);
    EXPECT_EQ(skin->localPosition(), gm->posArrays[30]);
    EXPECT_EQ(skin->localScale(), gm->sizeArrays[30]);
    // The pin's own mesh must stop drawing once the skin hangs below it, or both would be seen
    // together.
    EXPECT_FALSE(pin->Find("Model")->gameObject()->GetComponent<MeshRenderer>()->enabled());
  }

  // Starts a second world inside the same test. The kind is stored before MakeGame so that the
  // first level loaded is a reward level, and pins is looked up again because the old pointer
  // belongs to the previous world.
  SetUp();
  LevelStruct r;
  r.NowLevelType(LevelType::Reward);
  MakeGame();
  Frame();
  pins = level()->transform()->Find("TargetParent");
  level()->UpdateTargetSkin(30);
  Frame();
  for (int i = 0; i < pins->childCount(); ++i) {
    EXPECT_THAT(ModelChildren(pins->GetChild(i)), ::testing::ElementsAre("Default"));
    EXPECT_TRUE(pins->GetChild(i)->Find("Model")->gameObject()->GetComponent<MeshRenderer>()->enabled());
  }
}

TEST_F(LevelTest, BallsAndMiniBallsWearTheBallSkin) {
  LevelSpec spec = Spec(3);
  spec.balls = 2;
  spec.extraLevelFields = R"J(, "minBallMeshRenderers": ["@Mini"], "minMeshFilters": ["@Mini"])J";
  spec.extraChildren = R"J(, {"name": "Mini", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"},
                                                            {"type": "SphereCollider", "radius": 0.3}]})J";
  Play(8, LevelJson(spec));
  level()->UpdateBallSkin(5);
  const auto balls = Level::FindAllBalls();
  ASSERT_EQ(balls.size(), 2u);
  for (Ball* b : balls) {
    Transform* model = b->transform()->GetChild(0);
    EXPECT_EQ(model->gameObject()->name, "Balls/5") << "the new model is child 0 at once";
    EXPECT_EQ(model->localPosition(), vec3(0, 0.25f, 0));
    EXPECT_EQ(model->localScale(), gm->sizeArrays[5]);
    // A single child means the old model has already left the ball, with no Frame in between,
    // unlike the pins.
    EXPECT_EQ(b->transform()->childCount(), 1);
  }
  SceneObject* mini = level()->transform()->Find("Mini")->gameObject();
  EXPECT_FALSE(mini->GetComponent<MeshFilter>()->mesh) << "dressed only after 0.1 s";
  RunFor(0.15);
  Transform* model = balls[0]->transform()->GetChild(0);
  EXPECT_EQ(mini->GetComponent<MeshFilter>()->mesh, model->gameObject()->GetComponent<MeshFilter>()->mesh);
  EXPECT_TRUE(mini->GetComponent<MeshFilter>()->mesh);
  EXPECT_EQ(mini->GetComponent<MeshRenderer>()->sharedMaterials(),
            model->gameObject()->GetComponent<MeshRenderer>()->sharedMaterials());
  // The mini ball was authored with radius 0.3; dressing it sets the collider to 0.5 and leaves
  // the size to the scale, which is the skin's size divided by 1.5.
  EXPECT_FLOAT_EQ(mini->GetComponent<SphereCollider>()->radius(), 0.5f);
  EXPECT_EQ(mini->transform()->localScale(), gm->sizeArrays[5] / 1.5f);
}

// Next on a boss screen loads the next level and only then lets the boss level
// go, so the first ball the skin pass finds belongs to a level that is gone
// 0.1 s later; the mini balls must still get the skin.
TEST_F(LevelTest, AfterABossScreenTheNextLevelsMiniBallsWearTheSkin) {
  LevelSpec spec = Spec(3);
  spec.extraLevelFields = R"J(, "minMeshFilters": ["@Mini"])J";
  spec.extraChildren = R"J(, {"name": "Mini", "components": [{"type": "MeshFilter"}]})J";
  Content::Get().Write("Level/Small/11", LevelJson(spec));
  LevelStruct r;
  // Passing this boss leaves the small number alone and, being the first boss counted, leads to a
  // small level rather than a reward, so Next has to load Small/11.
  r.NowLevelType(LevelType::Boss);
  r.TotalCount(4);
  r.SmallId(11);
  UserData::CollectBall_Id(6);
  MakeGame();
  Frame();
  gm->PassLevel();
  RunFor(1.5);
  ui->nextLevelBtn->Press();
  ASSERT_EQ(lm->nowLevelPath, "Level/Small/11");
  // Long enough for the 0.1 s delay before mini balls are dressed, by which time the boss level
  // has gone.
  RunFor(0.3);
  MeshFilter* mini = level()->transform()->Find("Mini")->gameObject()->GetComponent<MeshFilter>();
  EXPECT_TRUE(mini->mesh);
  EXPECT_EQ(mini->transform()->localScale(), gm->sizeArrays[6] / 1.5f);
}

TEST_F(LevelTest, ALevelWithoutBallsTakesTheBallSkinQuietly) {
  LevelSpec spec = Spec(3);
  spec.balls = 0;
  spec.extraLevelFields = R"J(, "minMeshFilters": ["@Mini"])J";
  spec.extraChildren = R"J(, {"name": "Mini", "scale": [2, 2, 2], "components": [{"type": "MeshFilter"}]})J";
  Play(9, LevelJson(spec));
  // Capturing begins after the level is loaded, so only messages from the skin change count.
  LogCapture log;
  level()->UpdateBallSkin(5);
  RunFor(0.3);
  Transform* mini = level()->transform()->Find("Mini");
  EXPECT_FALSE(mini->gameObject()->GetComponent<MeshFilter>()->mesh);
  // With no ball to copy from, the mini ball keeps its authored scale of 2 as well as its empty
  // mesh.
  EXPECT_EQ(mini->localScale(), vec3(2));
  EXPECT_TRUE(log.Texts(LogChannel::Error).empty());
}

TEST_F(LevelTest, TheBackgroundIsTheCameraChildNamedAfterTheColour) {
  MakeGame();
  Frame();
  // Lists every camera child that is switched on, so the checks below fail both when the wanted
  // background is missing and when the previous one is left on.
  auto shown = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < cameraObject->transform()->childCount(); ++i)
      if (cameraObject->transform()->GetChild(i)->gameObject()->activeSelf())
        out.push_back(cameraObject->transform()->GetChild(i)->gameObject()->name);
    return out;
  };
  EXPECT_THAT(shown(), ::testing::ElementsAre("Yellow"));
  // Setting the colour is followed by OnUpdateBG, which switches Purple on and Yellow off.
  level()->levelBGColor = LevelBGColor::Purple;
  level()->OnUpdateBG();
  EXPECT_THAT(shown(), ::testing::ElementsAre("Purple"));
}

}  // namespace
}  // namespace pincut::gametest
