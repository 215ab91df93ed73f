/*
 * Plays the lucky box screen through its buttons and checks the deal, the payouts, the key count
 * and the way out to the next level. Each test builds a scene with StartGame; most then call Init,
 * which deals the boxes, while the last reaches the screen through the Next button. The helpers
 * look at the boxes as they stand at the call, so their answers change as a test opens more. Tests
 * that loop over cases call SetUp and StartGame again for each case.
 */
#include "tests/game/ui/ScreensFixture.h"

namespace pincut::gametest {
namespace {

using ::testing::ElementsAre;

class LuckBoxTest : public ScreensTest {
 protected:
  // Boxes not yet opened, in layout order.
  std::vector<BoxItem*> Closed() const {
    std::vector<BoxItem*> out;
    for (BoxItem* b : luckParts.boxes)
      if (!b->isOpen) out.push_back(b);
    return out;
  }
  // The big box holds either the skin or exactly 2000 coins. Ordinary boxes pay 30 to 79, so the
  // amount alone cannot mistake one for it. Null if no box qualifies.
  BoxItem* BigBox() const {
    for (BoxItem* b : luckParts.boxes)
      if (b->isHeaderReward || b->rewardCoinNum == 2000) return b;
    return nullptr;
  }
  // Opens the first closed box that is not the big one.
  BoxItem* OpenCoinBox() {
    // Closed() returns a copy in layout order, so the first ordinary box is the one pressed. Once
    // only the big box is left, the result is null.
    for (BoxItem* b : Closed())
      if (b != BigBox()) {
        b->GetComponent<Button>()->Press();
        return b;
      }
    return nullptr;
  }
  using GameTest::Shown;
  // May open the big box too. At least one box must still be closed, since front() on an empty
  // list is undefined.
  BoxItem* OpenAnyBox() {
    BoxItem* b = Closed().front();
    b->GetComponent<Button>()->Press();
    return b;
  }
};

TEST_F(LuckBoxTest, OpeningDealsCoinBoxesAndOneBigPrize) {
  struct Row {
    const char* what;
    // Both ends are included, so 0 to -1 is an empty range and Own does nothing.
    int ownFrom, ownTo;     // pin skins owned besides the default
    std::vector<int> pool;  // the ids the big prize may be; empty: 2000 coins
  } const kRows[] = {
      {"any locked pin skin of 27 to 35", 0, -1, {28, 29, 30, 31, 32, 33, 34, 35}},
      {"the only locked one", 27, 34, {35}},
      {"skins beyond 35 do not count", 27, 35, {}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    for (int seed = 1; seed <= 4; ++seed) {
      // Googletest runs SetUp once per test, so each of the 3 x 4 = 12 deals calls it again before
      // building its scene.
      SetUp();
      StartGame();
      // Ownership is set before Init, because the prize is chosen from the skins still locked at
      // that moment.
      Own(row.ownFrom, row.ownTo);
      // Seeding after the scene is built keeps random draws made during the build from shifting
      // the deal.
      Random::InitState(uint32_t(seed));
      luckBox->Init();

      EXPECT_TRUE(luckBox->gameObject()->activeSelf());
      EXPECT_TRUE(Shown(luckBox->normalStyle));
      EXPECT_FALSE(Shown(luckBox->doneStyle));
      EXPECT_FALSE(Shown(luckBox->VedioGetKeyStyle));
      EXPECT_THAT(Lit(luckParts.keyGet), ElementsAre(true, true, true));
      EXPECT_EQ(luckBox->ClikNum, 0);
      // An assertion rather than an expectation, since the loop below indexes nine entries.
      ASSERT_EQ(luckBox->boxItems.size(), 9u);
      const GoodsElement& big = luckBox->BigPrize();
      if (row.pool.empty()) {
        EXPECT_EQ(big.goodsType, GoodsType::Coin);
        EXPECT_EQ(big.goodsId, 0);
        EXPECT_EQ(big.ICON, nullptr);
        EXPECT_EQ(luckBox->BigGoodsICON->sprite, luckParts.coinIcon);
        EXPECT_TRUE(luckBox->coinTxt->gameObject()->activeSelf());
        EXPECT_EQ(luckBox->coinTxt->text, "2000");
      } else {
        // The pick is random, so membership is checked; in the row that owns 27 to 34 the pool is
        // just 35, which makes the check exact.
        EXPECT_THAT(row.pool, ::testing::Contains(big.goodsId));
        EXPECT_EQ(luckBox->BigGoodsICON->sprite, IconOf(big.goodsId));
        EXPECT_FALSE(luckBox->coinTxt->gameObject()->activeSelf());
      }
      int bigBoxes = 0;
      for (size_t i = 0; i < 9; ++i) {
        BoxItem* box = luckParts.boxes[i];
        EXPECT_EQ(luckBox->boxItems[i].get(), box);
        EXPECT_FALSE(box->isOpen);
        EXPECT_TRUE(ChildShown(box, "Close"));
        EXPECT_FALSE(ChildShown(box, "Open"));
        EXPECT_EQ(box->nowReward.goodsId, big.goodsId) << "every box is handed the big prize element";
        // All nine boxes carry the same goodsId, so the id cannot tell which one wins. This flag
        // does, or the 2000 amount when the prize is coins.
        const bool skin = box->isHeaderReward;
        EXPECT_EQ(ChildShown(box, "Open/Goods"), skin);
        EXPECT_EQ(ChildShown(box, "Open/COIN"), !skin);
        if (skin) {
          ++bigBoxes;
          EXPECT_EQ(ChildSprite(box, "Open/Goods/Image"), IconOf(big.goodsId));
        } else if (box->rewardCoinNum == 2000) {
          ++bigBoxes;
          EXPECT_EQ(ChildText(box, "Open/COIN/Text"), "2000");
        } else {
          EXPECT_GE(box->rewardCoinNum, 30);
          EXPECT_LE(box->rewardCoinNum, 79);
          EXPECT_EQ(ChildText(box, "Open/COIN/Text"), std::to_string(box->rewardCoinNum));
        }
      }
      EXPECT_EQ(bigBoxes, 1);
      // The null test keeps a deal without a big box from crashing here. With an empty pool such a
      // deal would still compare equal, so the count above is what catches it.
      EXPECT_EQ(BigBox() && BigBox()->isHeaderReward, !row.pool.empty());
    }
  }
}

// With a single box there is no room for an ordinary one: it must hold the skin, or 2000 coins
// once 27 to 35 are all owned.
TEST_F(LuckBoxTest, ALayoutOfOneBoxMakesItTheBigOne) {
  for (bool skinsLeft : {true, false}) {
    SCOPED_TRACE(skinsLeft);
    SetUp();
    StartGame(LevelType::Boss, 4, 1);
    if (!skinsLeft) Own(27, 35);
    luckBox->Init();
    ASSERT_EQ(luckBox->boxItems.size(), 1u);
    EXPECT_EQ(luckParts.boxes[0]->isHeaderReward, skinsLeft);
    if (!skinsLeft) {
      EXPECT_EQ(luckParts.boxes[0]->rewardCoinNum, 2000);
    }
  }
}

TEST_F(LuckBoxTest, TheBigSkinIsOwnedAndSelectedTheMomentItsBoxOpens) {
  StartGame();
  luckBox->Init();
  BoxItem* big = BigBox();
  ASSERT_TRUE(big && big->isHeaderReward);
  const int id = luckBox->BigPrize().goodsId;
  ASSERT_FALSE(UserData::isUnLockedGoods(id));
  const int coins = UserData::CoinNum();
  big->GetComponent<Button>()->Press();
  EXPECT_TRUE(big->isOpen);
  EXPECT_TRUE(ChildShown(big, "Open"));
  EXPECT_FALSE(ChildShown(big, "Close"));
  EXPECT_TRUE(UserData::isUnLockedGoods(id));
  EXPECT_EQ(UserData::CollectBowling_Id(), id);
  EXPECT_EQ(luckBox->BigGoodsICON->sprite, IconOf(id)) << "the skin won is the one pictured";
  // Longer than the roughly 1.5 s a coin flight needs to pay, so a late credit would show up.
  RunFor(2);
  EXPECT_EQ(UserData::CoinNum(), coins) << "a skin box pays no coins";
}

TEST_F(LuckBoxTest, ACoinBoxPaysWhatItShowsThroughTheCoinFlight) {
  StartGame();
  UserData::CoinNum(100);
  luckBox->Init();
  // Counted after Init and before the press, so the difference below holds only what the press
  // added.
  const int before = Count("COIN");  // the boxes' own "COIN" looks
  BoxItem* box = OpenCoinBox();
  ASSERT_NE(box, nullptr);
  const int amount = box->rewardCoinNum;
  Frame();
  EXPECT_EQ(Count("COIN") - before, 4) << "the flight's four coins";
  RunFor(1.3);
  EXPECT_EQ(UserData::CoinNum(), 100) << "credited when the coins arrive";
  // Leaving at once still pays: the flight belongs to the screen manager.
  luckBox->OkBtn->Press();
  // About 1.5 s after the press in total. With the check at 1.3 s this brackets the arrival: a box
  // showing 45 leaves 100 first, then 145.
  RunFor(0.2);
  EXPECT_EQ(UserData::CoinNum(), 100 + amount);
  EXPECT_EQ(ui->upCoinText->text, std::to_string(100 + amount));
}

TEST_F(LuckBoxTest, EachBoxTakesAKeyAndTheThirdBringsTheVideoOffer) {
  StartGame();
  luckBox->Init();
  BoxItem* first = OpenCoinBox();
  EXPECT_EQ(luckBox->ClikNum, 1);
  // Keys go out from the last slot: a ClikNum of 1 leaves slots 0 and 1 lit, 2 leaves slot 0, 3
  // leaves none.
  EXPECT_THAT(Lit(luckParts.keyGet), ElementsAre(true, true, false));
  first->GetComponent<Button>()->Press();
  EXPECT_EQ(luckBox->ClikNum, 1) << "an opened box spends nothing";
  EXPECT_THAT(Played(), ::testing::Contains(3)) << "but still clicks";
  OpenCoinBox();
  EXPECT_THAT(Lit(luckParts.keyGet), ElementsAre(true, false, false));
  OpenCoinBox();
  EXPECT_EQ(luckBox->ClikNum, 3);
  EXPECT_THAT(Lit(luckParts.keyGet), ElementsAre(false, false, false));
  EXPECT_TRUE(Shown(luckBox->VedioGetKeyStyle));
  EXPECT_FALSE(Shown(luckBox->normalStyle));
  EXPECT_FALSE(Shown(luckBox->doneStyle));

  BoxItem* fourth = Closed().front();
  fourth->GetComponent<Button>()->Press();
  EXPECT_FALSE(fourth->isOpen) << "no key left";
  EXPECT_TRUE(ChildShown(fourth, "Close"));
  // Three of the nine boxes are open, and the refused press must not have lowered the remaining
  // six.
  EXPECT_EQ(Closed().size(), 6u);
}

TEST_F(LuckBoxTest, KeyVideosGiveThreeKeysTwiceThenTheFinalLook) {
  StartGame();
  UserData::CoinNum(0);
  luckBox->Init();
  for (int video = 1; video <= 2; ++video) {
    SCOPED_TRACE(video);
    for (int k = 0; k < 3; ++k) OpenCoinBox();
    ASSERT_TRUE(Shown(luckBox->VedioGetKeyStyle));
    luckBox->wachVideoGet3KeyBtn->Press();
    // The failure comes first, so the second press also proves that the button still works after
    // it.
    AnswerVideo(false);
    EXPECT_TRUE(Shown(luckBox->VedioGetKeyStyle)) << "a failed video changes nothing";
    EXPECT_EQ(luckBox->WachVedioCount, video - 1);
    luckBox->wachVideoGet3KeyBtn->Press();
    AnswerVideo(true);
    EXPECT_EQ(luckBox->WachVedioCount, video);
    EXPECT_EQ(luckBox->remainKeyNum, 3);
    EXPECT_EQ(luckBox->ClikNum, 0);
    EXPECT_THAT(Lit(luckParts.keyGet), ElementsAre(true, true, true));
    EXPECT_TRUE(Shown(luckBox->normalStyle));
    EXPECT_FALSE(Shown(luckBox->VedioGetKeyStyle));
  }
  // Six of the eight coin boxes are open by now, leaving two and the big one. OpenCoinBox would
  // find nothing on the third call, so any box is taken.
  for (int k = 0; k < 3; ++k) OpenAnyBox();
  EXPECT_EQ(Closed().size(), 0u) << "nine boxes in one opening";
  EXPECT_TRUE(Shown(luckBox->doneStyle));
  EXPECT_FALSE(Shown(luckBox->normalStyle));
  EXPECT_FALSE(Shown(luckBox->VedioGetKeyStyle));
  // Reaching the final look clears the count; the next opening relies on that to offer videos
  // again.
  EXPECT_EQ(luckBox->WachVedioCount, 0);
  EXPECT_THAT(Lit(luckParts.keyGet), ElementsAre(false, false, false)) << "the last key is spent too";

  // The next opening offers two videos again; opened boxes close.
  luckBox->Init();
  EXPECT_EQ(Closed().size(), 9u);
  for (int k = 0; k < 3; ++k) OpenCoinBox();
  EXPECT_TRUE(Shown(luckBox->VedioGetKeyStyle));
}

TEST_F(LuckBoxTest, OneKeyVideoIsRememberedIntoTheNextOpening) {
  StartGame();
  luckBox->Init();
  for (int k = 0; k < 3; ++k) OpenCoinBox();
  luckBox->wachVideoGet3KeyBtn->Press();
  AnswerVideo(true);
  luckBox->NoThanksBtn->Press();
  luckBox->Init();
  EXPECT_EQ(luckBox->WachVedioCount, 1);
  for (int k = 0; k < 3; ++k) OpenCoinBox();
  luckBox->wachVideoGet3KeyBtn->Press();
  AnswerVideo(true);
  // Only six of the nine boxes are open after these, so the final look comes from the video count
  // reaching two across both openings, not from running out of boxes.
  for (int k = 0; k < 3; ++k) OpenCoinBox();
  EXPECT_TRUE(Shown(luckBox->doneStyle)) << "one video this time before the final look";
}

TEST_F(LuckBoxTest, FullKeysNextOpensTheScreenAndEitherButtonLoadsTheNextLevel) {
  for (const char* leave : {"OkBtn", "NoThanksBtn"}) {
    SCOPED_TRACE(leave);
    SetUp();
    StartGame(LevelType::Boss, 4);
    UserData::NowKeyNumber(2);
    // Two stored keys and one picked up in this level make the three that fill the progress.
    lm->nowLevelGetKeyTemp = 1;
    gm->PassLevel();
    ASSERT_EQ(ui->lastPassUI, PassUIType::KeyPropress);
    RunFor(3);
    ASSERT_TRUE(ui->isGetKeyToBox);
    // Capturing starts here, so only errors logged from the press on are counted.
    LogCapture log;
    ui->nextLevelBtn->Press();
    EXPECT_EQ(log.Texts(LogChannel::Error), std::vector<std::string>{});
    EXPECT_TRUE(luckBox->gameObject()->activeSelf());
    EXPECT_FALSE(ui->isGetKeyToBox);
    EXPECT_TRUE(Shown(ui->LevelDonePANEL)) << "the level-complete screen stays underneath";
    // Still 4: the level moves on when the box screen is left, not when it opens.
    EXPECT_EQ(gm->nowLevelData.TotalCount(), 4);

    // Leaving before any box is opened still goes on.
    Button* button = std::string(leave) == "OkBtn" ? luckBox->OkBtn.get() : luckBox->NoThanksBtn.get();
    // OkBtn is a child of DoneStyle, which stays hidden until the final look, so that look is
    // switched on by hand before the press.
    if (button == luckBox->OkBtn.get()) luckBox->doneStyle->gameObject()->SetActive(true);
    button->Press();
    EXPECT_FALSE(luckBox->gameObject()->activeSelf());
    EXPECT_EQ(gm->nowLevelData.TotalCount(), 5);
    EXPECT_FALSE(Shown(ui->LevelDonePANEL));
    EXPECT_FALSE(gm->isPause);
    EXPECT_EQ(UserData::NowKeyNumber(), 0);
  }
}

}  // namespace
}  // namespace pincut::gametest
