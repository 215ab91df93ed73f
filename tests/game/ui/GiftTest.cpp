/*
 * Plays a boss level through to the gift screen and checks what opening the gift yields: a pin
 * skin still locked, or 500 coins when the skins it draws from are all owned. The tests start from
 * a helper that takes a lucky box, passes the level and answers the video, then press the gift or
 * OK and step game time. Results are read from the stored user data and from what the screens
 * show, and the coin payout is caught by sampling just before and just after its moment.
 */
#include "tests/game/ui/ScreensFixture.h"

namespace pincut::gametest {
namespace {

class GiftTest : public ScreensTest {
 protected:
  // A boss level passed while carrying a lucky box, opened by a watched video.
  void OpenGiftScreen() {
    // The box has to be taken before the pass, because the pass looks at what is carried to decide
    // on the offer. The assertions between the steps stop the helper at the first screen that
    // fails to appear.
    StartGame(LevelType::Boss, 4);
    ui->GetLuckBox();
    ASSERT_TRUE(Shown(ui->luckBoxICON));
    gm->PassLevel();
    ASSERT_TRUE(Shown(ui->PassLevelByLuckBoxUI));
    ui->OpenByVedioBtn->Press();
    AnswerVideo(true);
  }
  // Copies the positions by index, so entry i of the result belongs to coin i and stays put while
  // the coins fly on.
  std::vector<vec3> CoinPlaces() const {
    std::vector<vec3> out;
    for (Transform* c : giftParts.coins) out.push_back(c->position());
    return out;
  }
};

TEST_F(GiftTest, TheVideoOpensTheClosedGift) {
  OpenGiftScreen();
  EXPECT_TRUE(gift->gameObject()->activeSelf());
  EXPECT_TRUE(Shown(gift->root));
  EXPECT_FALSE(Shown(gift->Open));
  EXPECT_EQ(gift->transform()->localScale(), vec3(1));
  EXPECT_TRUE(ui->isGetLuckBox) << "cleared when the gift is opened, not when it is shown";
}

TEST_F(GiftTest, TheGiftIsALockedPinSkinOwnedAndSelectedAtOnce) {
  struct Row {
    const char* what;
    // An inclusive range of skin ids to own before the draw. From 0 to -1 is empty, so the whole
    // pool stays open; 27 to 40 leaves only 41.
    int ownFrom, ownTo;
    std::vector<int> pool;
  } const kRows[] = {
      {"any of 36 to 41", 0, -1, {36, 37, 38, 39, 40, 41}},
      {"the one left", 27, 40, {41}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    // Each row needs a fresh game: if the first row happened to win 41, the second would have
    // nothing left to win.
    SetUp();
    OpenGiftScreen();
    // Skins that become owned after the screen is up still count, since the draw looks at
    // ownership when the gift is pressed.
    Own(row.ownFrom, row.ownTo);
    const int coins = UserData::CoinNum();
    giftParts.gift->Press();  // the layout's binding of StartLottery

    EXPECT_EQ(gift->transform()->localScale(), vec3(0));
    EXPECT_TRUE(Shown(gift->Open));
    EXPECT_TRUE(Shown(gift->OPEN_ICON));
    EXPECT_TRUE(Shown(giftParts.icon));
    EXPECT_FALSE(Shown(giftParts.coin));
    const int won = UserData::CollectBowling_Id();
    // The draw may land on any locked id, so the test checks membership in the pool and then
    // follows the id that came.
    EXPECT_THAT(row.pool, ::testing::Contains(won));
    EXPECT_TRUE(UserData::isUnLockedGoods(won));
    EXPECT_EQ(gift->GoodsICON->sprite, IconOf(won)) << "the skin pictured is the skin won";
    EXPECT_FALSE(ui->isGetLuckBox);
    EXPECT_FALSE(Shown(ui->luckBoxICON));
    // Two seconds is longer than a coin gift needs to pay, so an unchanged balance shows that a
    // skin brings no coins with it.
    RunFor(2);
    EXPECT_EQ(UserData::CoinNum(), coins);
  }
}

TEST_F(GiftTest, WithEverySkinOwnedTheGiftPays500CoinsAfterTheirFlight) {
  OpenGiftScreen();
  RunFor(1.5);  // the level's coins are not in play on this path
  // Owning all six ids of the pool is what turns the gift into coins.
  Own(36, 41);
  UserData::CoinNum(40);
  const int selected = UserData::CollectBowling_Id();
  const vec3 start = giftParts.coins[0]->position();
  gift->StartLottery();
  EXPECT_FALSE(Shown(giftParts.icon));
  EXPECT_TRUE(Shown(giftParts.coin));
  EXPECT_EQ(UserData::CollectBowling_Id(), selected);
  for (Transform* c : giftParts.coins) EXPECT_TRUE(c->gameObject()->activeSelf());
  // At 0.6 s the coins have finished spreading and have not yet left for the counter. The targets
  // are measured from the first coin's place, which is why start also serves for the other three.
  RunFor(0.6);
  const std::vector<vec3> burst = CoinPlaces();
  EXPECT_NEAR(burst[0].x, start.x + 100, 0.01f);
  EXPECT_NEAR(burst[1].x, start.x - 100, 0.01f);
  EXPECT_NEAR(burst[1].y, giftParts.coinHome[1].y, 0.01f) << "only one coordinate moves";
  EXPECT_NEAR(burst[2].y, start.y + 100, 0.01f);
  EXPECT_NEAR(burst[3].y, start.y - 100, 0.01f);
  // 0.6 + 0.75 = 1.35 s, just short of the payout; the next 0.05 s reaches 1.40 s and passes it.
  RunFor(0.75);
  EXPECT_EQ(UserData::CoinNum(), 40);
  RunFor(0.05);
  EXPECT_EQ(UserData::CoinNum(), 540) << "credited 1.38 s after the gift opened";
  EXPECT_EQ(ui->upCoinText->text, "540");
  for (Transform* c : giftParts.coins) {
    EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_LT(glm::distance(c->position(), start), 0.01f) << "put back at the start";
  }

  // A second flight bursts from the same place.
  gift->StartLottery();
  RunFor(0.6);
  EXPECT_NEAR(giftParts.coins[0]->position().x, start.x + 100, 0.01f);
  EXPECT_NEAR(giftParts.coins[2]->position().y, start.y + 100, 0.01f);
  RunFor(1);
  EXPECT_EQ(UserData::CoinNum(), 1040);
}

TEST_F(GiftTest, ClosingTheGiftWhileItsCoinsFlyStillPaysThem) {
  OpenGiftScreen();
  Own(36, 41);
  RunFor(1.5);
  const int coins = UserData::CoinNum();
  giftParts.gift->Press();
  // One frame lets the flight get going before OK hides the screen it belongs to.
  Frame();
  gift->OKBTN->Press();
  EXPECT_FALSE(Shown(gift->root));
  RunFor(3);
  // The level's own coins fly too (the screen chose again); the gift adds its 500.
  EXPECT_EQ(UserData::CoinNum(), coins + 500 + 30);
  for (Transform* c : giftParts.coins) EXPECT_FALSE(c->gameObject()->activeSelf());
}

TEST_F(GiftTest, OkReturnsToTheLevelCompleteScreenWhichChoosesAgain) {
  struct Row {
    const char* what;
    bool opened;
    PassUIType then;
  } const kRows[] = {
      {"after the gift", true, PassUIType::Normal},
      {"before the gift: the lucky box is still carried", false, PassUIType::LuckBox},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    SetUp();
    OpenGiftScreen();
    if (row.opened) giftParts.gift->Press();
    gift->OKBTN->Press();
    EXPECT_FALSE(gift->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(gift->root));
    // Taking the offer path at the pass chooses no screen type, so a type being set here comes
    // from the return through OK.
    ASSERT_TRUE(ui->hasPassUI);
    EXPECT_EQ(ui->lastPassUI, row.then);
    EXPECT_TRUE(Shown(ui->LevelDonePANEL));
    EXPECT_TRUE(gm->isPause);
    // Only the opened row goes on: with the box still carried the offer shows again and no coins
    // fly.
    if (row.opened) {
      RunFor(1.4);
      EXPECT_EQ(UserData::CoinNum(), 30) << "the level's coins";
      ui->nextLevelBtn->Press();
      EXPECT_EQ(gm->nowLevelData.TotalCount(), 5);
    }
  }
}

}  // namespace
}  // namespace pincut::gametest
