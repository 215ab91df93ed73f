/*
 * Runs a game session and reads the toast's x scale at chosen moments to tell whether it is
 * growing, full, shrinking or gone. The first two tests pin that timing, for one message and for a
 * second that interrupts it. The later ones go through the screens that raise a toast: a purchase
 * refused, a video button with no host, a failed level.
 */
#include "game/ui/Language.h"
#include "tests/game/ui/ScreensFixture.h"

namespace pincut::gametest {
namespace {

class TootipTest : public ScreensTest {
 protected:
  float Size() const { return tootip->transform()->localScale().x; }
  // Runs to `at` seconds after `from` and reads the toast's scale.
  float SizeAt(double from, double at) {
    // `from + at` is a fixed moment, so calls sharing a `from` do not add up: after a reading at
    // 0.15, one at 0.32 runs just 0.17 s more. Ask for times in ascending order.
    RunFor(from + at - Now());
    return Size();
  }
};

TEST_F(TootipTest, TheToastGrowsStaysAndShrinks) {
  StartGame();
  const double t0 = Now();
  tootip->ShowTootip("hello");
  EXPECT_EQ(tootip->msgTxt->text, "hello");
  EXPECT_EQ(Size(), 0);
  // Mid-growth and mid-shrink points accept a wide range, which leaves the curve itself free; full
  // size and zero are exact to 1e-4.
  struct Point {
    double at;
    float lo, hi;
  } const kPoints[] = {{0.15, 0.05f, 0.95f}, {0.32, 1, 1}, {1.18, 1, 1}, {1.3, 0.05f, 0.95f}, {1.42, 0, 0}};
  for (const Point& p : kPoints) {
    SCOPED_TRACE(p.at);
    const float s = SizeAt(t0, p.at);
    EXPECT_GE(s, p.lo - 1e-4f);
    EXPECT_LE(s, p.hi + 1e-4f);
  }
}

TEST_F(TootipTest, ANewMessageRestartsTheToastFromNothing) {
  StartGame();
  const double t0 = Now();
  tootip->ShowTootip("first");
  RunFor(0.5);
  ASSERT_NEAR(Size(), 1, 1e-4f);
  const double t1 = Now();
  tootip->ShowTootip("second");
  EXPECT_EQ(tootip->msgTxt->text, "second") << "replaced at once";
  EXPECT_EQ(Size(), 0);
  // At t0 + 1.45 the first toast would already be gone, while the second, begun about 0.5 s later,
  // is some 0.95 s old and at full size.
  EXPECT_NEAR(SizeAt(t0, 1.45), 1, 1e-4f) << "the first toast's shrink was stopped with it";
  EXPECT_NEAR(SizeAt(t1, 1.18), 1, 1e-4f);
  EXPECT_NEAR(SizeAt(t1, 1.42), 0, 1e-4f) << "the second stays its own 1.4 s";
}

TEST_F(TootipTest, TheStoreSaysWhenCoinsAreShort) {
  StartGame();
  store->OnClikStoreBtn();
  UserData::CoinNum(499);
  LogCapture log;
  store->coinUnlockBtn->Press();
  EXPECT_EQ(log.Texts(LogChannel::Error), std::vector<std::string>{});
  EXPECT_EQ(tootip->msgTxt->text, "金币不足");
  RunFor(0.5);
  EXPECT_NEAR(Size(), 1, 1e-4f);
  EXPECT_EQ(UserData::CoinNum(), 499);
}

// Without a host nobody answers a video: every video button fails at once,
// says so, and leaves its screen as it was instead of waiting for nothing.
TEST_F(TootipTest, AVideoButtonWithNoHostSaysThereIsNoVideo) {
  struct Row {
    const char* what;
    // Runs after the row's own SetUp and StartGame; the lambdas hold `this`, so they reach that
    // session's screens.
    std::function<Button*()> open;  // shows the screen, returns its video button
    std::function<bool()> unchanged;
  };
  const Row kRows[] = {
      {"the store's free unlock",
       [this] {
         store->OnClikStoreBtn();
         return store->videoUnlockBtn.get();
       },
       [this] { return !store->isLotteryState && Shown(store->storeUI); }},
      {"five times the coins",
       [this] {
         gm->nowLevelData.NowLevelType(LevelType::Reward);
         ui->ShowLevelDone();
         return ui->vedioBtn.get();
       },
       [this] { return Shown(ui->vedioBtn) && Shown(ui->noThanksBtn); }},
      {"opening a lucky box",
       [this] {
         ui->ShowLuckBoxDone();
         return ui->OpenByVedioBtn.get();
       },
       [this] { return Shown(ui->PassLevelByLuckBoxUI) && !gift->gameObject()->activeSelf(); }},
      {"skipping the level",
       [this] {
         ui->SetSkipLevelBtnState(true);
         return ui->skipBtn_InGame.get();
       },
       [this] { return Shown(ui->skipBtn_InGame) && gm->nowLevelData.TotalCount() == 4; }},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    // Each row gets a fresh fixture, so a screen left open by one cannot affect the next.
    SetUp();
    HostDouble::Uninstall();
    StartGame();
    Button* video = row.open();
    RunFor(0.5);
    ASSERT_TRUE(video);
    video->Press();
    EXPECT_EQ(tootip->msgTxt->text, "暂无视频");
    RunFor(0.5);
    EXPECT_NEAR(Size(), 1, 1e-4f) << "the toast is up";
    EXPECT_TRUE(bridge->ON_VIDEO_SUCCESSED == nullptr) << "no reward is left waiting";
    EXPECT_TRUE(row.unchanged());
  }
}

}  // namespace
// A level whose last rope is cut and whose pins still stand says so when its
// restart comes up, in the player's language, instead of waiting in silence.
TEST_F(TootipTest, AFailedLevelSaysSoBesideTheRestart) {
  StartGame(LevelType::Small);
  for (auto [language, text] : {std::pair{Language::Chinese, "没过关，再试一次"},
                                std::pair{Language::English, "Not passed: try again"}}) {
    SCOPED_TRACE(Languages::Code(language));
    Languages::Choose(language);
    // Cleared so that the previous language's message cannot pass for this one's.
    tootip->msgTxt->text = "";
    lm->FailLevel();
    RunFor(2.9);
    EXPECT_EQ(tootip->msgTxt->text, "") << "nothing yet: the ball may still get there";
    // Now 3.2 s after the failure: the toast is under 0.3 s old and may still be growing, hence a
    // scale above 0 is enough below.
    RunFor(0.3);
    EXPECT_EQ(ui->resetBtn_Center->transform()->localScale().x, 1);
    EXPECT_EQ(tootip->msgTxt->text, text);
    EXPECT_GT(tootip->transform()->localScale().x, 0) << "the toast shows";
  }
}

}  // namespace pincut::gametest
