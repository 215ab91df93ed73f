/*
 * Checks when the reset and skip buttons come up after a failure and what keeps them away. The
 * tests build the game, run a frame, call the level manager and then step time to just short of
 * and just past three seconds. One wait is pending at a time: a new failure replaces it, and a
 * break, a load, hiding the button or a pass ends it.
 */
#include "tests/game/GameFixture.h"

namespace pincut::gametest {
namespace {

class LevelManagerTest : public GameTest {
 protected:
  // Half scale is the dividing line, so a button that is still growing or shrinking counts by the
  // half it is in.
  bool ResetShown() const { return ui->resetBtn_Center->transform()->localScale().x >= 0.5f; }
};

TEST_F(LevelManagerTest, TheResetButtonComesThreeSecondsAfterAFailureUnlessTheLevelIsDone) {
  struct Row {
    const char* what;
    LevelType kind;
    bool passed;
    bool panelOpen;
    bool shown;
  };
  const Row kRows[] = {{"a small level still in play", LevelType::Small, false, false, true},
                       {"a boss level still in play", LevelType::Boss, false, false, true},
                       {"a reward level", LevelType::Reward, false, false, false},
                       {"a passed level", LevelType::Small, true, false, false},
                       {"the level-complete panel open", LevelType::Small, false, true, false}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    // Each row needs its own world, so the fixture is rebuilt by hand here, besides the SetUp and
    // TearDown that gtest runs around the body.
    SetUp();
    LevelStruct().NowLevelType(row.kind);
    MakeGame();
    Frame();
    level()->isPassed = row.passed;
    ui->LevelDonePANEL->SetActive(row.panelOpen);
    lm->FailLevel();
    EXPECT_TRUE(lm->NowPropress);
    RunFor(2.9);
    EXPECT_FALSE(ResetShown());
    RunFor(0.4);
    EXPECT_EQ(ResetShown(), row.shown);
    if (!row.panelOpen) {
      EXPECT_FALSE(lm->NowPropress) << "the routine clears its handle";
    }
    TearDown();
  }
}

TEST_F(LevelManagerTest, AFailureRestartsThePendingRoutineAndABreakStopsIt) {
  MakeGame();
  Frame();
  lm->FailLevel();
  RunFor(2);
  lm->FailLevel();
  // Now four seconds after the first failure but only two after the second; the 1.3 s below bring
  // the second to 3.3.
  RunFor(2);
  EXPECT_FALSE(ResetShown()) << "the first routine was stopped";
  RunFor(1.3);
  EXPECT_TRUE(ResetShown());

  lm->FailLevel();
  lm->BreakFailLevel();
  RunFor(0.2);
  EXPECT_FALSE(ResetShown());
  RunFor(3.5);
  EXPECT_FALSE(ResetShown());

  // A load, and hiding the button, also cancel it.
  lm->FailLevel();
  lm->LoadLevel(gm->nowLevelData);
  RunFor(3.5);
  EXPECT_FALSE(ResetShown());
  lm->FailLevel();
  ui->HideResetBtn();
  RunFor(3.5);
  EXPECT_FALSE(ResetShown());
  lm->BreakFailLevel();  // nothing pending: harmless
}

TEST_F(LevelManagerTest, TheSkipButtonComesWithTheResetButtonAndAPassCancelsIt) {
  MakeGame();
  Frame();
  lm->ShowSkipBtn();
  RunFor(2.9);
  EXPECT_FALSE(Shown(ui->skipBtn_InGame));
  RunFor(0.4);
  EXPECT_TRUE(Shown(ui->skipBtn_InGame));
  EXPECT_TRUE(ResetShown());

  ui->SetSkipLevelBtnState(false);
  ui->HideResetBtn();
  RunFor(0.3);
  lm->ShowSkipBtn();
  RunFor(1);
  gm->PassLevel();
  EXPECT_FALSE(Shown(ui->skipBtn_InGame));
  // Four seconds after the request, past the point where both buttons would have come.
  RunFor(3);
  EXPECT_FALSE(Shown(ui->skipBtn_InGame));
  EXPECT_FALSE(ResetShown());
}

}  // namespace
}  // namespace pincut::gametest
