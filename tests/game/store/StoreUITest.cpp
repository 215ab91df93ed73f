#include "game/pieces/Ball.h"
#include "tests/game/GameFixture.h"

namespace pincut::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class StoreUITest : public GameTest {
 protected:
  void Start(std::shared_ptr<GoodsData> data = Catalogue(), int cells = 42) {
    MakeCamera();
    MakeAudio();
    MakeStore(std::move(data), cells);
    MakeUI();
    MakeManagers();
    Frame();
  }
  std::string Label() const { return storeParts.label->text; }
  static std::vector<int> Ids(const std::vector<GoodsElement>& rows) {
    std::vector<int> out;
    for (const GoodsElement& e : rows) out.push_back(e.goodsId);
    return out;
  }
  std::vector<bool> Dots() const {
    std::vector<bool> out;
    for (int k = 0; k < 5; ++k)
      out.push_back(store->pagePoinrPanel->GetChild(k)->GetChild(0)->gameObject()->activeSelf());
    return out;
  }
  bool Marked(int id) const {
    return storeParts.cells[id]->transform()->Find("Highlighting")->gameObject()->activeSelf();
  }
};

TEST_F(StoreUITest, StartUpOwnsTheDefaultsAndLabelsTheButton) {
  UserData::SetUnLocked(5);
  store = nullptr;
  // Four cells more than the catalogue: those stay hidden.
  MakeCamera();
  MakeStore(Catalogue({0, 27}), 46);
  EXPECT_TRUE(UserData::isUnLockedGoods(0));
  EXPECT_TRUE(UserData::isUnLockedGoods(27));
  EXPECT_EQ(store->UnLockedGoodsCount(), 3);
  EXPECT_EQ(Label(), "3/42");
  EXPECT_EQ(store->coinUnlockNeedCoinText->text, "600");
  for (int i = 0; i < 46; ++i) EXPECT_EQ(storeParts.cells[i]->gameObject()->activeSelf(), i < 42) << i;
  EXPECT_THAT(Dots(), ElementsAre(true, false, false, false, true)) << "the last marker keeps its own state";
}

TEST_F(StoreUITest, TheFiveStatesSwitchStoreButtonAndCoins) {
  Start();
  struct Row {
    StoreState state;
    bool panel, button, coinPanel;
    bool pauseAfter;  // with the pause set before
  };
  const Row kRows[] = {{StoreState::ShowStoreBtn, false, true, false, true},
                       {StoreState::ShowStore, true, false, true, true},
                       {StoreState::CloseAll, false, false, false, false},
                       {StoreState::CloseOnlyStore, false, true, false, true}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(int(row.state));
    store->storeUI->gameObject()->SetActive(!row.panel);
    store->storeBtn->gameObject()->SetActive(!row.button);
    ui->CoinPanel->SetActive(!row.coinPanel);
    ui->coinGroups->gameObject()->SetActive(true);
    storeParts.label->text = "old";
    gm->isPause = true;
    UserData::SetUnLocked(10 + int(row.state));
    store->SetState(row.state);
    EXPECT_EQ(Shown(store->storeUI), row.panel);
    EXPECT_EQ(Shown(store->storeBtn), row.button);
    EXPECT_EQ(Shown(ui->CoinPanel), row.coinPanel);
    EXPECT_FALSE(Shown(ui->coinGroups));
    EXPECT_EQ(gm->isPause, row.pauseAfter);
    const bool labelled = row.state == StoreState::ShowStoreBtn || row.state == StoreState::CloseOnlyStore;
    EXPECT_EQ(Label(), labelled ? std::to_string(store->UnLockedGoodsCount()) + "/42" : "old");
  }
  // Any other value does nothing.
  store->storeUI->gameObject()->SetActive(true);
  store->SetState(StoreState(7));
  EXPECT_TRUE(Shown(store->storeUI));
}

TEST_F(StoreUITest, ThePriceCountsTheBallsOfTheFirstTwoPages) {
  Start();
  EXPECT_EQ(store->GetUnLockCountmWithBall(), 1);
  EXPECT_EQ(store->MathfUnlockNeedCoinNum(), 500);
  for (int id = 18; id < 42; ++id) UserData::SetUnLocked(id);
  EXPECT_EQ(store->MathfUnlockNeedCoinNum(), 500);
  for (int id = 0; id < 18; ++id) UserData::SetUnLocked(id);
  EXPECT_EQ(store->MathfUnlockNeedCoinNum(), 2200);
  EXPECT_EQ(store->UnLockedGoodsCount(), 42);
  SetUp();
  MakeCamera();
  MakeStore(Catalogue({}));
  EXPECT_EQ(store->MathfUnlockNeedCoinNum(), 400);
  EXPECT_EQ(store->UnLockedGoodsCount(), 0);
}

TEST_F(StoreUITest, PagesHoldTheirIdsInOrder) {
  struct Row {
    int page, first, count;
  };
  for (Row row : {Row{0, 0, 9}, Row{1, 9, 9}, Row{2, 18, 9}, Row{3, 27, 9}, Row{4, 36, 6}}) {
    std::vector<int> expected;
    for (int i = 0; i < row.count; ++i) expected.push_back(row.first + i);
    EXPECT_EQ(StoreUI::NowInPageIdArrays(row.page), expected) << row.page;
  }
  EXPECT_THAT(StoreUI::NowInPageIdArrays(5), IsEmpty());
  EXPECT_THAT(StoreUI::NowInPageIdArrays(-1), IsEmpty());
}

TEST_F(StoreUITest, TheCatalogueQueries) {
  Start();
  for (int id : {28, 30, 36, 41}) UserData::SetUnLocked(id);
  EXPECT_EQ(store->GetLockedGoodsElement().size(), 42u - 6);
  EXPECT_EQ(Ids(store->GetLockedGoodsElementByBowling()), (std::vector<int>{29, 31, 32, 33, 34, 35, 37, 38, 39, 40}));
  EXPECT_EQ(Ids(store->GetLockedGoodsElementByBowlingWhitRange({27, 30})), (std::vector<int>{29}));
  EXPECT_EQ(Ids(store->GetLockedGoodsElementByBowlingWhitOutRange({35, 37})), (std::vector<int>{35, 36, 37}));
  EXPECT_THAT(Ids(store->GetLockedGoodsElementByBowlingWhitOutRange({20, 26})), IsEmpty()) << "balls are not pins";
  for (int id = 27; id <= 35; ++id) UserData::SetUnLocked(id);
  EXPECT_THAT(store->GetLockedGoodsElementByBowlingWhitRange({27, 35}), IsEmpty());
}

TEST_F(StoreUITest, TheHudButtonOpensTheStoreAndClosingItDressesTheLevel) {
  Start();
  Frame();
  store->storeBtn->Press();
  EXPECT_TRUE(Shown(store->storeUI));
  EXPECT_FALSE(Shown(store->storeBtn));
  EXPECT_TRUE(gm->isPause);
  EXPECT_THAT(Played(), ElementsAre(3));
  // Every cell shows its goods, marked where selected.
  for (int id = 0; id < 42; ++id) {
    Goods* g = storeParts.cells[id];
    EXPECT_EQ(g->goodsId, id);
    const bool owned = id == 0 || id == 27;
    EXPECT_EQ(g->transform()->Find("UnLocked")->gameObject()->activeSelf(), owned) << id;
    EXPECT_EQ(g->transform()->Find("Locked")->gameObject()->activeSelf(), !owned) << id;
    EXPECT_EQ(g->transform()->Find("Locked/ICON")->gameObject()->GetComponent<Image>()->sprite,
              store->goodsData->goodsElements[id].ICON);
    EXPECT_EQ(Marked(id), owned) << id;
  }

  UserData::SetUnLocked(5);
  UserData::SetUnLocked(30);
  storeParts.cells[5]->GetComponent<Button>()->Press();
  storeParts.cells[30]->GetComponent<Button>()->Press();
  EXPECT_EQ(UserData::CollectBall_Id(), 5);
  EXPECT_EQ(UserData::CollectBowling_Id(), 30);
  EXPECT_FALSE(Marked(0));
  EXPECT_TRUE(Marked(5));
  EXPECT_TRUE(Marked(30));
  EXPECT_FALSE(Marked(27));

  store->closeBtn->Press();
  EXPECT_FALSE(Shown(store->storeUI));
  EXPECT_TRUE(Shown(store->storeBtn));
  EXPECT_FALSE(gm->isPause);
  EXPECT_EQ(gm->nowLevelData.TotalCount(), 1) << "from the HUD it does not move on";
  Frame();
  for (Ball* b : Level::FindAllBalls()) EXPECT_EQ(b->transform()->GetChild(0)->gameObject()->name, "Balls/5");
  Transform* pin = level()->transform()->Find("TargetParent")->GetChild(0);
  EXPECT_EQ(pin->Find("Model")->GetChild(0)->gameObject()->name, "Target/3/0");
}

TEST_F(StoreUITest, PressingALockedCellOnlyLogsItsIndex) {
  Start();
  store->OnClikStoreBtn();
  LogCapture log;
  storeParts.cells[7]->GetComponent<Button>()->Press();
  EXPECT_THAT(log.Texts(LogChannel::Game), ElementsAre("7"));
  EXPECT_EQ(UserData::CollectBall_Id(), 0);
  EXPECT_TRUE(Marked(0));
  EXPECT_FALSE(Marked(7));
  // The selected ball again: still selected, the store refreshed.
  store->coinUnlockNeedCoinText->text = "stale";
  storeParts.cells[0]->GetComponent<Button>()->Press();
  EXPECT_EQ(UserData::CollectBall_Id(), 0);
  EXPECT_EQ(store->coinUnlockNeedCoinText->text, "500");
}

TEST_F(StoreUITest, NotEnoughCoinsForAnUnlockSaysSo) {
  Start();
  store->OnClikStoreBtn();
  UserData::CoinNum(499);
  LogCapture log;
  store->coinUnlockBtn->Press();
  EXPECT_EQ(UserData::CoinNum(), 499);
  EXPECT_FALSE(store->isLotteryState);
  EXPECT_TRUE(store->coinUnlockBtn->interactable);
  // This fixture has no toast (the toast's own tests show it): the call is
  // skipped with a line saying so.
  EXPECT_EQ(log.Texts(LogChannel::Error).size(), 1u);
}

// The press that opens the store lands while its panel is still hidden; its
// release must not be measured against an older press (on the close button,
// far to the right), which turned the store a page on as it opened.
TEST_F(StoreUITest, TheStoreOpensOnThePageItWasLeftOn) {
  Start();
  store->OnClikStoreBtn();
  Frame();
  input().Queue(RawInputEvent::MouseDown(vec2(450, 450)));
  Frame();
  input().Queue(RawInputEvent::MouseUp(vec2(100, 450)));
  Frame();
  ASSERT_EQ(store->nowPageId, 1) << "a swipe to the left turns a page";
  TapAt(store->closeBtn->GetComponent<RectTransform>()->screenCenter());
  ASSERT_FALSE(Shown(store->storeUI));
  TapAt(ui->newBallToStoreBtn->GetComponent<RectTransform>()->screenCenter());
  ASSERT_TRUE(Shown(store->storeUI));
  EXPECT_EQ(store->nowPageId, 1);
  EXPECT_THAT(Dots(), ElementsAre(false, true, false, false, false));
}

// Closing the store while its lottery runs: the skin is still won and paid,
// so the level wears it and the button counts it when the lottery ends.
TEST_F(StoreUITest, ASkinWonAfterTheStoreClosedStillDressesTheLevel) {
  Start();
  UserData::CoinNum(500);
  store->OnClikStoreBtn();
  store->coinUnlockBtn->Press();
  RunFor(0.5);
  store->closeBtn->Press();
  EXPECT_EQ(Label(), "2/42") << "labelled at the close, before the win";
  RunFor(2);
  const int won = UserData::CollectBall_Id();
  ASSERT_NE(won, 0) << "the lottery picked a ball of page 0";
  EXPECT_TRUE(UserData::isUnLockedGoods(won));
  EXPECT_EQ(Label(), "3/42");
  Frame();
  for (Ball* b : Level::FindAllBalls())
    EXPECT_EQ(b->transform()->GetChild(0)->gameObject()->name, "Balls/" + std::to_string(won));
}

// Coins go at the press, the goods at the lottery's end: a game that stops in
// between hands the paid goods over at its next start, and only once.
TEST_F(StoreUITest, ACoinUnlockCutShortIsFinishedAtTheNextStart) {
  for (const bool isCutShort : {false, true}) {
    SCOPED_TRACE(isCutShort ? "stopped during the lottery" : "the lottery ends");
    Preferences::DeleteAll();
    Restart();
    Start();
    store->OnClikStoreBtn();
    const int owned = store->UnLockedGoodsCount();
    const int price = store->MathfUnlockNeedCoinNum();
    UserData::CoinNum(price + 5);
    store->coinUnlockBtn->Press();
    EXPECT_EQ(UserData::CoinNum(), 5) << "paid at the press";
    EXPECT_EQ(store->UnLockedGoodsCount(), owned);
    if (!isCutShort) {
      RunFor(3);
      EXPECT_EQ(store->UnLockedGoodsCount(), owned + 1);
    }
    Restart();
    Start();
    EXPECT_EQ(store->UnLockedGoodsCount(), owned + 1) << "the paid goods, once";
    EXPECT_EQ(UserData::CoinNum(), 5);
  }
}

}  // namespace
}  // namespace pincut::gametest
