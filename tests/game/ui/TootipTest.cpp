#include "tests/game/ui/ScreensFixture.h"

namespace pincut::gametest {
namespace {

class TootipTest : public ScreensTest {
 protected:
  float Size() const { return tootip->transform()->localScale().x; }
  // Runs to `at` seconds after `from` and reads the toast's scale.
  float SizeAt(double from, double at) {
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

}  // namespace
}  // namespace pincut::gametest
