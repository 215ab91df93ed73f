#include <functional>
#include <optional>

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
  // Which of CoinMode, Gift and InBox is shown under the pages.
  std::vector<bool> Footers() const { return {Shown(store->CoinMode), Shown(store->Gift), Shown(store->InBox)}; }
  // A mouse swipe across the store: down in one frame, up `travel` pixels to
  // the side in the next; `between` runs between the two frames.
  void Swipe(float travel, const std::function<void()>& between = nullptr) {
    const vec2 from(270 - travel / 2, 450);
    input().Queue(RawInputEvent::MouseDown(from));
    Frame();
    if (between) between();
    input().Queue(RawInputEvent::MouseUp(from + vec2(travel, 0)));
    Frame();
  }
  // On page `page` with the pages at rest.
  void Open(int page) {
    store->OnClikStoreBtn();
    store->SkipToPage(page);
    RunFor(0.6);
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

// Pages turn by swipes of at least `dis` pixels, one page per swipe, never past
// the ends; whatever the swipe, the pages slide (0.5 s) to the current page, so
// a short drag snaps back. The dots and the footer follow the page.
TEST_F(StoreUITest, SwipesTurnThePagesOneAtATimeBetweenTheEnds) {
  struct Row {
    const char* what;
    int from;
    float dis;
    float travel;               // pixels, + to the right
    int page;                   // after the swipe
    std::vector<bool> footers;  // CoinMode, Gift, InBox
    bool lottery = false;       // a lottery runs during the swipe
  };
  const std::vector<bool> kCoins{true, false, false}, kGift{false, true, false}, kInBox{false, false, true};
  const Row kRows[] = {
      {"to the left turns on", 0, 50, -200, 1, kCoins},
      {"to the right turns back", 1, 50, 200, 0, kCoins},
      {"exactly dis is a swipe", 2, 50, -50, 3, kGift},
      {"exactly dis to the right", 3, 50, 50, 2, kCoins},
      {"onto the last page", 3, 50, -120, 4, kInBox},
      {"back from the last page", 4, 50, 120, 3, kGift},
      {"a short drag snaps back", 2, 50, -49, 2, kCoins},
      {"a short drag to the right snaps back", 2, 50, 49, 2, kCoins},
      {"a press without travel stays", 1, 50, 0, 1, kCoins},
      {"to the left on the last page stays", 4, 50, -250, 4, kInBox},
      {"to the right on the first page stays", 0, 50, 250, 0, kCoins},
      {"with dis 0 a press without travel turns on", 0, 0, 0, 1, kCoins},
      {"with dis 0 the last page still ends it", 4, 0, 0, 4, kInBox},
      {"ignored while a lottery runs", 1, 50, -200, 1, kCoins, true},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    SetUp();
    Start();
    store->dis = row.dis;
    Open(row.from);
    ASSERT_NEAR(store->bar->value(), store->targetPageValues[row.from], 1e-4);
    store->isLotteryState = row.lottery;
    // Pulled off its place between press and release (a drag of the view pulls
    // it too), so that the slide back to the page shows.
    const float pulled = row.from == 4 ? 0.9f : store->targetPageValues[row.from] + 0.1f;
    Swipe(row.travel, [&] { store->bar->SetValue(pulled); });
    const float released = store->bar->value();
    RunFor(0.6);
    EXPECT_EQ(store->nowPageId, row.page);
    std::vector<bool> dots(5, false);
    dots[size_t(row.page)] = true;
    EXPECT_EQ(Dots(), dots);
    EXPECT_EQ(Footers(), row.footers);
    const float rest = row.lottery ? released : store->targetPageValues[row.page];
    EXPECT_NEAR(store->bar->value(), rest, 1e-4) << (row.lottery ? "left where the drag left it" : "slid to the page");
    EXPECT_NEAR(store->scrollRect->horizontalNormalizedPosition(), rest, 1e-3) << "the pages follow the bar";
    TearDown();
  }
}

// A page number out of range only clears the dots: page, footer and pages stay.
TEST_F(StoreUITest, SkippingToAnUnknownPageOnlyClearsTheDots) {
  Start();
  Open(3);
  for (int index : {-1, 5}) {
    SCOPED_TRACE(index);
    store->SkipToPage(index);
    RunFor(0.6);
    EXPECT_THAT(Dots(), ElementsAre(false, false, false, false, false));
    EXPECT_EQ(store->nowPageId, 3);
    EXPECT_THAT(Footers(), ElementsAre(false, true, false));
    EXPECT_NEAR(store->bar->value(), 0.75f, 1e-4);
  }
}

// The lottery of an unlock: flashes over the locked cells of the page, 0.1 s
// each (20 of them, or one when a single goods is left), then the last one
// flashed is owned and selected. The unlock buttons are dark for 2 s.
TEST_F(StoreUITest, TheLotteryFlashesTheLockedCellsOfThePageAndGivesTheLastOne) {
  struct Row {
    const char* what;
    int page;
    std::vector<int> owned;  // besides the defaults 0 and 27
    bool byVideo;            // else by coins; the coins are the price plus `extra`
    int extra;
    bool videoMidway;        // a video asked for before the coin press is watched 0.5 s into the lottery
    int steps;               // flashes; 0: no lottery
    std::optional<int> won;  // the goods won, when the row knows it; -1: any locked one of the page
  };
  const Row kRows[] = {
      {"coins, eight locked: 20 flashes", 0, {}, false, 40, false, 20, -1},
      {"coins equal to the price are enough", 0, {}, false, 0, false, 20, -1},
      {"one coin short: no lottery", 0, {}, false, -1, false, 0, std::nullopt},
      {"one goods left: a single flash", 0, {1, 2, 3, 4, 5, 6, 7}, false, 0, false, 1, 8},
      {"one pin left: a single flash", 3, {28, 29, 30, 31, 32, 33, 34}, false, 0, false, 1, 35},
      {"every goods of the page owned: 20 flashes, paid, nothing won",
       1,
       {9, 10, 11, 12, 13, 14, 15, 16, 17},
       false,
       0,
       false,
       20,
       std::nullopt},
      {"a watched video: free", 2, {}, true, 0, false, 20, -1},
      {"a video watched during a coin lottery is dropped", 0, {}, false, 0, true, 20, -1},
  };
  uint64_t seed = 11;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    SetUp();
    Random::InitState(seed++);
    MakeCamera();
    MakeAudio();
    MakeStore();
    MakeUI();
    MakeManagers();
    MakeBridge();
    Frame();
    for (int id : row.owned) UserData::SetUnLocked(id);
    Open(row.page);
    const std::vector<int> page = StoreUI::NowInPageIdArrays(row.page);
    std::vector<int> locked;
    for (int id : page)
      if (!UserData::isUnLockedGoods(id)) locked.push_back(id);
    const int price = store->MathfUnlockNeedCoinNum();
    const int coins = row.byVideo ? 0 : price + row.extra;
    UserData::CoinNum(coins);
    const int owned = store->UnLockedGoodsCount();
    const int ball = UserData::CollectBall_Id(), pin = UserData::CollectBowling_Id();

    if (row.videoMidway) store->videoUnlockBtn->Press();
    if (row.byVideo) {
      store->videoUnlockBtn->Press();
      AnswerVideo(true);
    } else {
      store->coinUnlockBtn->Press();
    }
    const double pressed = Now();
    double wonAt = -1, litAt = -1;
    bool flashedOnlyCandidates = true;
    for (int frame = 0; frame < 6 * 60; ++frame) {
      if (row.videoMidway && frame == 30) AnswerVideo(true);
      Frame();
      if (wonAt < 0 && store->UnLockedGoodsCount() != owned) wonAt = Now() - pressed;
      if (litAt < 0 && store->coinUnlockBtn->interactable && store->videoUnlockBtn->interactable)
        litAt = Now() - pressed;
      for (int id : page) {
        const bool candidate = locked.empty() || std::count(locked.begin(), locked.end(), id) > 0;
        if (Marked(id) && !candidate && id != UserData::CollectBall_Id() && id != UserData::CollectBowling_Id())
          flashedOnlyCandidates = false;
      }
    }
    EXPECT_TRUE(flashedOnlyCandidates) << "a flash on a goods already owned";
    EXPECT_EQ(UserData::CoinNum(), row.byVideo || row.steps == 0 ? coins : row.extra);
    if (row.steps == 0) {
      EXPECT_EQ(store->UnLockedGoodsCount(), owned);
      EXPECT_LT(litAt, 2 * kFrame) << "the buttons never went dark";
      TearDown();
      continue;
    }
    // Each step waits 0.1 s of frames of 1/60 s: up to a frame more.
    const double lo = 0.1 * row.steps, hi = (0.1 + kFrame) * row.steps + kFrame;
    EXPECT_GE(litAt, 2.0 - kFrame) << "dark for 2 s";
    EXPECT_LE(litAt, 2.0 + 2 * kFrame) << "dark for 2 s";
    EXPECT_FALSE(store->isLotteryState);
    if (!row.won) {
      EXPECT_EQ(store->UnLockedGoodsCount(), owned);
      EXPECT_EQ(UserData::CollectBall_Id(), ball);
      EXPECT_EQ(UserData::CollectBowling_Id(), pin);
    } else {
      EXPECT_EQ(store->UnLockedGoodsCount(), owned + 1) << "one goods, also with a second reward on the way";
      EXPECT_GE(wonAt, lo);
      EXPECT_LE(wonAt, hi);
      const int id = row.page <= 2 ? UserData::CollectBall_Id() : UserData::CollectBowling_Id();
      EXPECT_TRUE(std::count(locked.begin(), locked.end(), id)) << id << " was not a locked goods of the page";
      if (*row.won >= 0) {
        EXPECT_EQ(id, *row.won);
      }
      EXPECT_TRUE(UserData::isUnLockedGoods(id));
      EXPECT_TRUE(Marked(id));
      EXPECT_EQ(row.page <= 2 ? UserData::CollectBowling_Id() : UserData::CollectBall_Id(), row.page <= 2 ? pin : ball);
    }
    TearDown();
  }
}

// The press that opens the store lands while its panel is still hidden; its
// release must not be measured against an older press (on the close button,
// far to the right), which turned the store a page on as it opened. Here the
// store is left on page 1 from the HUD, and opened again from the new-ball
// button of a boss level's complete screen.
TEST_F(StoreUITest, TheStoreOpensOnThePageItWasLeftOn) {
  LevelStruct record;
  record.NowLevelType(LevelType::Boss);
  record.TotalCount(4);
  Start();
  TapAt(store->storeBtn->GetComponent<RectTransform>()->screenCenter());
  ASSERT_TRUE(Shown(store->storeUI));
  Swipe(-350);
  ASSERT_EQ(store->nowPageId, 1) << "a swipe to the left turns a page";
  TapAt(store->closeBtn->GetComponent<RectTransform>()->screenCenter());
  ASSERT_FALSE(Shown(store->storeUI));

  UserData::CoinNum(500);
  gm->PassLevelRewardCOIN = 30;
  ui->ShowLevelDone();
  ASSERT_EQ(ui->lastPassUI, PassUIType::UnLockBall);
  RunFor(1.5);
  ASSERT_TRUE(Shown(ui->newBallToStoreBtn));
  TapAt(ui->newBallToStoreBtn->GetComponent<RectTransform>()->screenCenter());
  ASSERT_TRUE(Shown(store->storeUI));
  EXPECT_TRUE(store->isPassUIEnter);
  EXPECT_EQ(store->nowPageId, 1);
  EXPECT_THAT(Dots(), ElementsAre(false, true, false, false, false));
  RunFor(0.6);
  EXPECT_NEAR(store->bar->value(), store->targetPageValues[1], 1e-4);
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
