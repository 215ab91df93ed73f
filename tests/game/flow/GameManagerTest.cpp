/*
 * Runs whole games and checks the path from a loaded level, through its pass, to the next one. A
 * test usually writes the record, builds the game with MakeGame and runs a frame, after which the
 * level is loaded and can be knocked over, passed or restarted. A small level moves on by itself
 * with a timed camera slide, while a boss level waits on its screen for the Next button. The
 * manager, level loader, scissor, UI and stored record all change during a pass, so the checks
 * cover them together, and the order of calls and frames matters.
 */
#include "game/flow/Qt.h"
#include "game/pieces/Bowling.h"
#include "tests/game/GameFixture.h"

namespace pincut::gametest {
namespace {

class GameManagerTest : public GameTest {
 protected:
  // The record names `kind` number `id` as level `total`.
  static void Record(LevelType kind, int id, int total) {
    // A temporary record is enough because its setters write to the store, where the game finds
    // them. Call this before the frame that loads the level. Only the id of the given kind is
    // written; the ids of the other kinds keep their values.
    LevelStruct r;
    r.NowLevelType(kind);
    if (kind == LevelType::Small) r.SmallId(id);
    if (kind == LevelType::Boss) r.BossId(id);
    if (kind == LevelType::Reward) r.RewardId(id);
    r.TotalCount(total);
  }
  // Knocks every pin of the current level 1 unit aside (they are frozen, so
  // they stay where they are put).
  void KnockAllPins() {
    for (Bowling* pin : level()->gameObject()->GetComponentsInChildren<Bowling>())
      pin->transform()->SetPosition(pin->transform()->position() + vec3(0, 0, 1));
  }
};

TEST_F(GameManagerTest, StartLoadsTheRecordsLevelInFrontOfTheCamera) {
  Record(LevelType::Small, 2, 3);
  MakeGame();
  Frame();
  ASSERT_TRUE(level());
  EXPECT_EQ(lm->nowLevelPath, "Level/Small/2");
  // Level 3 belongs at (3 - 1) * 50 = 100. World gives that place in the row of levels, while the
  // transform itself stays at the scene's zero.
  EXPECT_EQ(World(level()->transform()->position()), vec3(100, 0, 0));
  EXPECT_EQ(CameraPosition(), vec3(100, 11.2f, -33.31f));
  EXPECT_EQ(level()->transform()->position(), vec3(0)) << "every slot plays at the scene's zero";
  EXPECT_EQ(Application::targetFrameRate, 60);
  EXPECT_EQ(Application::qualityLevel, 5);
  EXPECT_EQ(GameManager::Instance.get(), gm);
}

TEST_F(GameManagerTest, LevelsStandFiftyUnitsApartByTheirTotalCount) {
  MakeGame();
  Frame();
  // The place is (total - 1) * 50, so level 1 is at 0, level 2 at 50 and level 10 at 450.
  for (auto [total, x] : {std::pair{1, 0.0f}, {2, 50.0f}, {10, 450.0f}}) {
    gm->nowLevelData.TotalCount(total);
    lm->LoadLevel(gm->nowLevelData);
    EXPECT_EQ(World(level()->transform()->position()), vec3(x, 0, 0)) << total;
    EXPECT_EQ(level()->transform()->position(), vec3(0)) << total << ", in the scene";
  }
}

TEST_F(GameManagerTest, PassingASmallLevelSlidesTheCameraToTheNextLevel) {
  MakeGame();
  Frame();
  Level* first = level();
  KnockAllPins();
  ASSERT_TRUE(RunUntil([&] { return first->isPassed; }, 1));
  const double passedAt = Now();
  EXPECT_EQ(gm->passLevelType, PassLevelType::Doing);
  EXPECT_FALSE(gm->isMayInput);
  EXPECT_TRUE(gm->isPause) << "the scissor is locked";
  EXPECT_FALSE(scissor->isActiveScissor);
  EXPECT_EQ(gm->PassLevelRewardCOIN, 30);
  ASSERT_EQ(Count("Effect/WinEffest"), 1);

  // The record and the next level wait 0.8 s.
  ASSERT_TRUE(RunUntil([&] { return level() != first; }, 2));
  const double loadedAt = Now();
  // RunUntil can notice a change only at a frame, so both ends of the interval are rounded; one
  // and a half frames of tolerance allow for that.
  EXPECT_NEAR(loadedAt - passedAt, 0.8, 1.5 * kFrame);
  EXPECT_EQ(gm->nowLevelData.TotalCount(), 2);
  EXPECT_EQ(lm->nowLevelPath, "Level/Small/2");
  EXPECT_EQ(World(level()->transform()->position()), vec3(50, 0, 0));
  // The passed level is held as lastLevel while the new one is current, because both must be there
  // while the camera travels between them.
  EXPECT_EQ(lm->lastLevel.get(), first);
  EXPECT_EQ(LevelCount(), 2) << "the old level stays for the slide";
  EXPECT_TRUE(gm->isMoveCameraing);
  Frame();
  EXPECT_EQ(gm->passLevelType, PassLevelType::Normal) << "one frame after the slide began";

  // Half-way the camera is half-way: a linear 0.8 s slide.
  RunFor(0.4 - kFrame);
  // The camera covers 50 units in 0.8 s, or 62.5 a second, so it is due at 25 after 0.4 s. The
  // tolerance of 1.5 units is about 0.024 s of travel. The run is one frame short because the
  // frame before it already counts.
  EXPECT_NEAR(CameraPosition().x, 25, 1.5f);
  ASSERT_TRUE(RunUntil([&] { return !gm->isMoveCameraing; }, 1));
  EXPECT_NEAR(Now() - loadedAt, 0.8, 1.5 * kFrame);
  EXPECT_EQ(CameraPosition(), vec3(50, 11.2f, -33.31f));
  const vec3 euler = cameraObject->transform()->localEulerAngles();
  EXPECT_NEAR(euler.x, 12.138f, 1e-3);
  EXPECT_NEAR(euler.y, 0, 1e-3);
  EXPECT_NEAR(euler.z, 0, 1e-3);
  // Input, pause and scissor come back together once the slide is over; until then a swipe could
  // cut a level that is not yet in place.
  EXPECT_TRUE(gm->isMayInput);
  EXPECT_FALSE(gm->isPause);
  EXPECT_TRUE(scissor->isActiveScissor);
  Frame();
  EXPECT_EQ(LevelCount(), 1) << "the old level is gone";
  EXPECT_FALSE(lm->lastLevel);
  // Such a level pays nothing and opens no screen.
  EXPECT_EQ(UserData::CoinNum(), 0);
  EXPECT_FALSE(Shown(ui->LevelDonePANEL));
  EXPECT_FALSE(ui->hasPassUI);
}

TEST_F(GameManagerTest, TheWinEffectRisesAtTheCameraAndGoes) {
  MakeGame();
  Frame();
  // Calling PassLevel directly skips the pins and the physics, so the effect's clock starts
  // exactly here.
  gm->PassLevel();
  SceneObject* effect = Named("Effect/WinEffest");
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->transform()->position(), vec3(0, 0, 0));
  EXPECT_EQ(audio->transform()->GetChild(0)->gameObject()->GetComponent<AudioSource>()->clip, audio->clips[5]);
  RunFor(0.2);
  EXPECT_NEAR(effect->transform()->position().y, 20, 1e-4);
  // 0.2 + 1.35 = 1.55 s after the pass, the effect has been removed.
  RunFor(1.35);
  EXPECT_EQ(Count("Effect/WinEffest"), 0);
}

// Read on first use, each of these made its frame (the first cut's, hit's or
// the pass's) the slowest of its level: the scene's start reads them.
TEST_F(GameManagerTest, WhatPlayInstantiatesIsReadWhenTheSceneStarts) {
  const char* kPlayed[] = {"Effect/WinEffest",       "Effect/CutEffect",
                           "Effect/collisionEffect", "Effect/NormalCollisionEffect",
                           "Effect/ExplosionEffect", "COIN"};
  // Content is shared by the whole test program, so the destructor puts back every removed path,
  // even when a check leaves the test early. What it writes is a minimal template holding the name
  // alone, such as {"name": "COIN"}. It is declared before the first removal so that nothing can
  // be removed without being restored.
  struct Restore {
    const char* const* paths;
    size_t n;
    ~Restore() {
      for (size_t i = 0; i < n; ++i) Content::Get().Write(paths[i], std::string(R"({"name": ")") + paths[i] + R"("})");
    }
  } restore{kPlayed, std::size(kPlayed)};
  MakeGame();
  Frame();
  // With the sources gone, a load can succeed only from what the start has already read. Removing
  // them before the first frame would break the start itself.
  for (const char* path : kPlayed) Content::Get().Remove(path);
  for (const char* path : kPlayed) EXPECT_TRUE(Resources::Load(path)) << path << " is read by now, not on its use";
  gm->PassLevel();
  EXPECT_EQ(Count("Effect/WinEffest"), 1);
}

TEST_F(GameManagerTest, ABossLevelWaitsOnItsScreenUntilNextIsPressed) {
  Record(LevelType::Boss, 1, 4);
  MakeGame();
  Frame();
  Level* boss = level();
  ASSERT_TRUE(boss->isBossLevel);
  gm->PassLevel();
  EXPECT_TRUE(Shown(ui->LevelDonePANEL));
  EXPECT_TRUE(ui->hasPassUI);
  // Three seconds is well beyond the 0.8 s wait and the 0.8 s slide of a small level, so an
  // automatic advance would have happened by now.
  RunFor(3);
  // Nothing moves on by itself.
  EXPECT_EQ(level(), boss);
  EXPECT_EQ(gm->nowLevelData.TotalCount(), 4);
  EXPECT_EQ(gm->nowLevelData.NowLevelType(), LevelType::Boss);
  EXPECT_EQ(CameraPosition().x, 150);
  EXPECT_FALSE(gm->isMayInput);
  EXPECT_EQ(gm->passLevelType, PassLevelType::Normal);
  EXPECT_EQ(UserData::CoinNum(), 30) << "the screen paid the level's coins";

  // Next advances the record and loads within the press, with no frame in between. The total goes
  // from 4 to 5, so the new level stands at (5 - 1) * 50 = 200 and the camera jumps there instead
  // of sliding.
  ui->nextLevelBtn->Press();
  EXPECT_EQ(gm->nowLevelData.TotalCount(), 5);
  EXPECT_EQ(gm->nowLevelData.NowLevelType(), LevelType::Small);
  EXPECT_EQ(UserData::LevelTxtNum(), 2);
  EXPECT_EQ(lm->nowLevelPath, "Level/Small/1");
  EXPECT_EQ(World(level()->transform()->position()), vec3(200, 0, 0));
  EXPECT_EQ(CameraPosition(), vec3(200, 11.2f, -33.31f)) << "moved at once";
  EXPECT_TRUE(gm->isMayInput);
  EXPECT_FALSE(gm->isPause);
  EXPECT_FALSE(Shown(ui->LevelDonePANEL));
  Frame();
  EXPECT_EQ(LevelCount(), 1);
}

TEST_F(GameManagerTest, KeysAreCreditedOnlyWhenABossLevelIsPassed) {
  struct Row {
    LevelType kind;
    int picked;
    int credited;
    bool flag;
  };
  for (Row row : {Row{LevelType::Small, 2, 0, false}, Row{LevelType::Reward, 2, 0, false},
                  Row{LevelType::Boss, 2, 2, true}, Row{LevelType::Boss, 0, 0, false}}) {
    SCOPED_TRACE(std::string(LevelTypeName(row.kind)) + " with " + std::to_string(row.picked));
    SetUp();
    Record(row.kind, 1, 1);
    // Starting with one key tells adding from overwriting: a boss level with 2 picked must end at
    // 3, and the other rows must stay at 1.
    UserData::NowKeyNumber(1);
    MakeGame();
    Frame();
    // The keys picked up during a level wait in this counter and reach the stored number only when
    // the pass credits them.
    lm->nowLevelGetKeyTemp = row.picked;
    ui->isGetKey = false;
    gm->PassLevel();
    EXPECT_EQ(UserData::NowKeyNumber(), 1 + row.credited);
    // The key screen reads the flag (and settles the keys) when the screen opens.
    if (row.kind == LevelType::Boss) {
      EXPECT_EQ(ui->lastPassUI == PassUIType::KeyPropress, row.flag);
    }
    TearDown();
  }
}

TEST_F(GameManagerTest, APassPaysThirtyCoinsOrTwoPerPinOnARewardLevel) {
  // A reward level pays by its count, 7 * 2 = 14 and 2 * 2 = 4. The other kinds pay a flat 30,
  // whether 3 pins or none have been counted.
  for (auto [kind, knocked, coins] : {std::tuple{LevelType::Small, 3, 30},
                                      {LevelType::Boss, 0, 30},
                                      {LevelType::Reward, 7, 14},
                                      {LevelType::Reward, 2, 4}}) {
    SCOPED_TRACE(LevelTypeName(kind));
    SetUp();
    Record(kind, 1, 1);
    MakeGame();
    Frame();
    // The count is set by hand and SumCOIN called alone, so no pass starts and the sum is tested
    // by itself.
    level()->NowPassLevelNum = knocked;
    lm->SumCOIN();
    EXPECT_EQ(gm->PassLevelRewardCOIN, coins);
    TearDown();
  }
}

TEST_F(GameManagerTest, ASecondPassRequestOnlyLocksTheScissorAgain) {
  MakeGame();
  Frame();
  gm->PassLevel();
  // The first pass has already locked the scissor, so it is made active by hand to let the second
  // call's lock be seen.
  scissor->isActiveScissor = true;
  gm->PassLevel();
  EXPECT_FALSE(scissor->isActiveScissor);
  EXPECT_EQ(Count("Effect/WinEffest"), 1);
  // Two seconds cover the 0.8 s wait and the 0.8 s slide. A second advance would have brought the
  // total to 3.
  RunFor(2);
  EXPECT_EQ(gm->nowLevelData.TotalCount(), 2) << "the record advanced once";
}

TEST_F(GameManagerTest, ThePassIsRequestedOnceWhenTheLastPinsFallTogether) {
  LevelStruct().SmallId(5);  // five pins
  MakeGame();
  Frame();
  Level* five = level();
  ASSERT_EQ(five->PassLevelNum, 5);
  KnockAllPins();  // every pin counts in the same physics step
  ASSERT_TRUE(RunUntil([&] { return five->isPassed; }, 1));
  EXPECT_EQ(five->NowPassLevelNum, 5);
  EXPECT_EQ(Count("Effect/WinEffest"), 1);
  // The count now stands at 6 of 5, which still meets the goal. The repeated check must not start
  // another pass, so the number of effects stays at 1.
  five->NowPassLevelNum++;
  five->CheckPassLevel();
  EXPECT_EQ(Count("Effect/WinEffest"), 1);
  RunFor(2);
  EXPECT_EQ(gm->nowLevelData.TotalCount(), 2);
}

TEST_F(GameManagerTest, ShakeCameraFollowsTheSettingAndReturnsTheCamera) {
  MakeGame();
  Frame();
  const vec3 home = CameraPosition();

  gm->isShake = false;
  gm->ShakeCamera();
  Frame();
  EXPECT_EQ(Application::vibrateCount, 0);
  EXPECT_EQ(CameraPosition(), home);

  gm->isShake = true;
  gm->isMoveCameraing = true;
  gm->ShakeCamera();
  Frame();
  EXPECT_EQ(Application::vibrateCount, 0) << "not while the camera slides";
  gm->isMoveCameraing = false;

  gm->ShakeCamera();
  // The vibration is counted inside the call, whereas the camera needs frames to move, so this is
  // checked before any frame runs.
  EXPECT_EQ(Application::vibrateCount, 1);
  Frames(3);
  EXPECT_NE(CameraPosition(), home);
  // A second shake before the first ends starts from where the camera is.
  const vec3 displaced = CameraPosition();
  gm->ShakeCamera();
  EXPECT_EQ(Application::vibrateCount, 2);
  RunFor(gm->durtionShake + 0.1);
  EXPECT_NEAR(glm::distance(CameraPosition(), displaced), 0, 1e-5);
}

TEST_F(GameManagerTest, ARestartKeepsTheFailCountAndReloadsInPlace) {
  Record(LevelType::Small, 3, 2);
  MakeGame();
  Frame();
  Level* before = level();
  // Everything that belongs to one attempt is made dirty first: luck box, keys, key flag and
  // camera. The restart has to clear these while leaving the fail count at 1.
  before->isLuckBoxLevel = true;
  ui->GetLuckBox();
  lm->cutLastRopeThenFaillLevelCount = 1;
  lm->nowLevelGetKeyTemp = 2;
  ui->isGetKey = true;
  // Only the height and depth are disturbed. The restart must restore all of the camera's position
  // for level 2, whose place is (2 - 1) * 50 = 50.
  cameraObject->transform()->SetPosition(vec3(level()->transform()->position().x, 3, 4));
  lm->RestLevel();
  EXPECT_EQ(LevelCount(), 1) << "the old copy went at once";
  ASSERT_TRUE(level());
  EXPECT_NE(level(), before);
  EXPECT_EQ(lm->nowLevelPath, "Level/Small/3");
  EXPECT_EQ(World(level()->transform()->position()), vec3(50, 0, 0));
  EXPECT_EQ(CameraPosition(), vec3(50, 11.2f, -33.31f));
  EXPECT_EQ(lm->cutLastRopeThenFaillLevelCount, 1);
  EXPECT_EQ(lm->nowLevelGetKeyTemp, 0);
  EXPECT_FALSE(ui->isGetKey);
  EXPECT_FALSE(Shown(ui->luckBoxICON));
  EXPECT_FALSE(lm->lastLevel) << "the previous level is already gone";
  // Unloading concerns the previous level. With none held, the call must leave the current level
  // alone.
  lm->UnLoadLevel();
  EXPECT_TRUE(level());
}

TEST_F(GameManagerTest, TestModeLoadsItsLevelEveryTimeWhileTheRecordCountsOn) {
  // The test data is set while the game is being built, because the first frame already loads a
  // level from it.
  MakeGame([](GameManager& g) { g.testData = TestData{true, LevelType::Boss, 2, ""}; });
  Frame();
  EXPECT_EQ(lm->nowLevelPath, "Level/Boss/2");
  EXPECT_EQ(gm->nowLevelData.NowLevelType(), LevelType::Boss);
  EXPECT_FALSE(Shown(ui->Tutorial)) << "a test level never shows the hint";
  gm->PassLevel();
  EXPECT_TRUE(Shown(ui->LevelDonePANEL));
  RunFor(1.5);
  ui->nextLevelBtn->Press();
  EXPECT_EQ(lm->nowLevelPath, "Level/Boss/2");
  // The total still advances from 1 to 2, which moves the slot to 50, although the same boss
  // template is loaded again.
  EXPECT_EQ(gm->nowLevelData.TotalCount(), 2);
  EXPECT_EQ(gm->nowLevelData.BossId(), 2);
  EXPECT_EQ(UserData::LevelTxtNum(), 2);
  EXPECT_EQ(gm->nowLevelData.NowLevelType(), LevelType::Boss);
  EXPECT_EQ(World(level()->transform()->position()), vec3(50, 0, 0));
  EXPECT_EQ(UserData::CoinNum(), 30);
  // The running record says Boss, but a newly made one reads the store and gets Small. The key was
  // not written at all, so Small here is the default.
  EXPECT_EQ(LevelStruct().NowLevelType(), LevelType::Small) << "the store keeps the player's own kind";
  EXPECT_FALSE(Preferences::HasKey(Qt::ToPrefs("NowLevelType")));
}

// A slot whose template is missing still plays as its kind: a boss slot ends
// on the level-complete screen, a reward slot counts its pins.
TEST_F(GameManagerTest, AMissingTemplateLoadsTheFirstOfItsKindInstead) {
  // The small id 77 lies within the range that the record accepts, so it reaches the loader
  // unchanged and fails there for want of a template.
  const struct {
    LevelType kind;
    int id;
    const char* missing;
    const char* loaded;
    bool endsOnScreen;
  } cases[] = {
      {LevelType::Small, 77, "Level/Small/77", "Level/Small/1", false},
      {LevelType::Boss, 9, "Level/Boss/9", "Level/Boss/1", true},
      {LevelType::Reward, 9, "Level/Reward/9", "Level/Reward/1", true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.missing);
    SetUp();
    Record(c.kind, c.id, 2);
    MakeGame();
    // The capture has to begin before the frame, since that is when the level is loaded and the
    // error is logged.
    LogCapture log;
    Frame();
    ASSERT_TRUE(level());
    EXPECT_EQ(lm->nowLevelPath, c.loaded);
    EXPECT_EQ(World(level()->transform()->position()), vec3(50, 0, 0));
    // One and the same line must contain both paths; two separate errors with one path each would
    // not do.
    bool named = false;
    for (const std::string& line : log.Texts(LogChannel::Error))
      named |= line.find(c.missing) != std::string::npos && line.find(c.loaded) != std::string::npos;
    EXPECT_TRUE(named) << "the error names both templates";
    gm->PassLevel();
    // A tenth of a second is enough for the screen to open, and for a small level it ends well
    // inside the 0.8 s wait, before the next level replaces this one.
    RunFor(0.1);
    EXPECT_EQ(Shown(ui->LevelDonePANEL), c.endsOnScreen);
    TearDown();
  }
}

}  // namespace
}  // namespace pincut::gametest
