/*
 * Plays finished levels and checks what the level-complete screen shows, what it pays and where
 * each button leads. A test sets coins, keys or a lucky box, ends the level through PassLevel or
 * calls ShowLevelDone directly, then steps simulated time with RunFor and reads the controls, the
 * coin balance and the level count. Coins reach the balance at the end of a flight, so balance
 * checks come after about 1.4 s of play. Reward videos stay pending until AnswerVideo reports
 * success or failure, and the reward depends on that answer.
 */
#include "tests/game/ui/ScreensFixture.h"

namespace pincut::gametest {
namespace {

using ::testing::ElementsAre;

// Keep expects the element to hold the state it had before the screen opened, while Hide and Show
// demand a fixed one.
enum Vis { Hide, Show, Keep };

// The helpers read the live screen on each call and cache nothing, so they stay valid when a test
// rebuilds the fixture between table rows.
class LevelDoneTest : public ScreensTest {
 protected:
  void Start(LevelType kind = LevelType::Small, int total = 1) { StartGame(kind, total); }
  // The elements the screen types switch, in a fixed order.
  std::vector<SceneObject*> Elements() const {
    // The order is a contract: the `layout` and `before` vectors of the table test are matched to
    // these elements by index, so a change here must be made there too.
    return {ui->coinGroups->gameObject(),          ui->vedioBtn->gameObject(), ui->noThanksBtn->gameObject(),
            ui->nextLevelBtn->gameObject(),        ui->keyPanel->gameObject(), ui->newBallToStoreBtn->gameObject(),
            ui->PassLevelByLuckBoxUI->gameObject()};
  }
  std::vector<bool> Visible() const {
    std::vector<bool> out;
    for (SceneObject* o : Elements()) out.push_back(o->activeSelf());
    return out;
  }
  // The coins of the flights in the air (the flights make them under the screen manager).
  int Coins() const {
    // Counts direct children of the screen manager by name. A coin already marked destroyed is
    // skipped even if it is still listed as a child.
    int n = 0;
    for (int i = 0; i < ui->transform()->childCount(); ++i) {
      const SceneObject* o = ui->transform()->GetChild(i)->gameObject();
      if (o->name == "COIN" && !o->IsDestroyed()) ++n;
    }
    return n;
  }
  // The centre restart is judged by its scale, not its active flag: from half size upward it
  // counts as shown.
  bool ResetShown() const { return ui->resetBtn_Center->transform()->localScale().x >= 0.5f; }
};

// The rows fix the order of precedence: lucky box, then reward level, then keys, then an
// affordable ball on a boss level, then the plain screen. Several rows meet a lower condition as
// well, to prove that the higher one wins.
TEST_F(LevelDoneTest, TheScreenIsChosenByWhatHappenedInTheLevel) {
  struct Row {
    const char* what;
    LevelType kind;
    bool luckBox, key;
    // The balance before this level's coins are paid. With 699 against a price of 700 the plain
    // screen is expected although the level pays 30, so the pending reward must not count towards
    // the ball.
    int coins;
    std::vector<int> owned;  // besides the default ball 0
    PassUIType type;
    std::vector<Vis> layout;  // coinGroups, vedio, noThanks, next, keyPanel, newBall, luckBoxOffer
  };
  // Every control a type does not use is hidden, whatever an earlier screen left.
  const std::vector<Vis> kLuckBox{Hide, Hide, Hide, Hide, Hide, Hide, Show};
  const std::vector<Vis> kKeys{Show, Hide, Hide, Hide, Show, Hide, Hide};
  const std::vector<Vis> kVideo{Show, Show, Show, Hide, Hide, Hide, Hide};
  const std::vector<Vis> kBall{Show, Hide, Hide, Show, Hide, Show, Hide};
  const std::vector<Vis> kNormal{Show, Hide, Hide, Show, Hide, Hide, Hide};
  // Owning balls 3 and 17 puts the price at 700, so 700 coins offer the ball and 699 do not.
  // Owning 18, 26 and 30 instead leaves 500 coins enough.
  const Row kRows[] = {
      {"a lucky box beats everything", LevelType::Reward, true, true, 5000, {}, PassUIType::LuckBox, kLuckBox},
      {"a reward level always offers the video",
       LevelType::Reward,
       false,
       true,
       5000,
       {},
       PassUIType::WachVideo,
       kVideo},
      {"keys beat a new ball", LevelType::Boss, false, true, 5000, {}, PassUIType::KeyPropress, kKeys},
      {"coins exactly the next ball's price",
       LevelType::Boss,
       false,
       false,
       700,
       {3, 17},
       PassUIType::UnLockBall,
       kBall},
      {"one coin short", LevelType::Boss, false, false, 699, {3, 17}, PassUIType::Normal, kNormal},
      {"goods beyond 17 do not raise the price",
       LevelType::Boss,
       false,
       false,
       500,
       {18, 26, 30},
       PassUIType::UnLockBall,
       kBall},
      {"only a boss offers the ball", LevelType::Small, false, false, 5000, {}, PassUIType::Normal, kNormal},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    // Each row rebuilds the game by hand so that nothing leaks from the row before. gtest also
    // calls SetUp before the body and TearDown after it, so the fixture has to bear both being
    // called twice in a row.
    SetUp();
    Start(row.kind);
    for (int id : row.owned) UserData::SetUnLocked(id);
    UserData::CoinNum(row.coins);
    ui->isGetLuckBox = row.luckBox;
    ui->isGetKey = row.key;
    gm->PassLevelRewardCOIN = 30;
    // A pattern that every "keep" must leave alone.
    const std::vector<bool> before{false, true, false, true, false, true, false};
    // Alternating states make a control that the screen forgets to switch show up as a mismatch,
    // whether it was left on or left off.
    for (size_t i = 0; i < before.size(); ++i) Elements()[i]->SetActive(before[i]);
    // The skip button and the centre restart are both brought up, and the delayed skip routine is
    // started last, so that opening the screen has all three to clear away.
    ui->SetSkipLevelBtnState(true);
    ui->ShowResetBtn();
    RunFor(0.3);
    lm->ShowSkipBtn();
    LogCapture log;

    ui->ShowLevelDone();
    EXPECT_EQ(ui->lastPassUI, row.type);
    EXPECT_TRUE(log.Contains(LogChannel::Game, std::string("PassUI-->") + PassUITypeName(row.type)));
    EXPECT_FALSE(ui->isGetLuckBox) << "the lucky box is used up here, if there was one";
    const std::vector<bool> now = Visible();
    // For Keep the expected value comes from the pattern set above; otherwise it is true exactly
    // when the layout says Show.
    for (size_t i = 0; i < now.size(); ++i)
      EXPECT_EQ(now[i], row.layout[i] == Keep ? before[i] : row.layout[i] == Show) << "element " << i;
    EXPECT_TRUE(Shown(ui->LevelDonePANEL));
    EXPECT_TRUE(Shown(ui->CoinPanel));
    EXPECT_EQ(ui->NextCOINText->text, "30");
    EXPECT_TRUE(gm->isPause);
    EXPECT_FALSE(Shown(ui->skipBtn_InGame));
    RunFor(0.15);
    EXPECT_FALSE(ResetShown());
    // These three types launch the coins at once. The key screen holds them back until its slots
    // have been lit, and the lucky-box offer launches none by itself.
    const bool flies =
        row.type == PassUIType::Normal || row.type == PassUIType::WachVideo || row.type == PassUIType::UnLockBall;
    EXPECT_EQ(Coins(), flies ? 4 : 0);
    // Together with the 0.15 s above this makes 3.65 s, longer than the roughly 3 s the skip
    // routine waits, so a routine left running would have shown the button by now.
    RunFor(3.5);
    EXPECT_FALSE(Shown(ui->skipBtn_InGame)) << "the pending skip routine was stopped";
    TearDown();
  }
}

// Follows one flight of four coins from launch to payment: the label changes at once, the balance
// not until the end, when 5 + 37 gives 42.
TEST_F(LevelDoneTest, TheCoinFlightCreditsAtItsEnd) {
  Start();
  const vec3 from = ui->coinStartPos_PassLevel->position();
  UserData::CoinNum(5);
  ui->DoCoinAnimation(GetCoinWay::LevelDone, 37);
  EXPECT_EQ(ui->NextCOINText->text, "37");
  std::vector<SceneObject*> coins;
  for (int i = 0; i < ui->transform()->childCount(); ++i)
    if (ui->transform()->GetChild(i)->gameObject()->name == "COIN")
      coins.push_back(ui->transform()->GetChild(i)->gameObject());
  ASSERT_EQ(coins.size(), 4u);
  for (SceneObject* c : coins) EXPECT_EQ(c->transform()->position(), from);
  RunFor(0.55);
  // At 0.55 s the coins have spread into a cross, 100 units right, left, up and down from the
  // start, in the order they were created.
  EXPECT_NEAR(coins[0]->transform()->position().x, from.x + 100, 1e-3);
  EXPECT_NEAR(coins[1]->transform()->position().x, from.x - 100, 1e-3);
  EXPECT_NEAR(coins[2]->transform()->position().y, from.y + 100, 1e-3);
  EXPECT_NEAR(coins[3]->transform()->position().y, from.y - 100, 1e-3);
  EXPECT_EQ(coins[0]->transform()->position().y, from.y) << "each moves along one axis";
  EXPECT_EQ(coins[2]->transform()->position().x, from.x);
  // Brings the flight to 1.36 s, just before payment; the next 0.04 s crosses it. The two checks
  // pin the credit between 1.36 s and 1.40 s.
  RunFor(1.36 - 0.55);
  EXPECT_EQ(UserData::CoinNum(), 5);
  EXPECT_EQ(Coins(), 4);
  RunFor(0.04);
  EXPECT_EQ(UserData::CoinNum(), 42);
  EXPECT_EQ(ui->upCoinText->text, "42");
  Frame();
  EXPECT_EQ(Coins(), 0);
  EXPECT_THAT(Played(), ElementsAre(4, 4, 4, 4));

  // The source of the coins selects the starting point. Named finds the new coin because the first
  // flight's coins are gone by now, as checked above.
  ui->DoCoinAnimation(GetCoinWay::Video, 1);
  SceneObject* coin = Named("COIN");
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->transform()->position(), ui->coinStartPos_Store_Video->position());
}

// The first slot lights at once and each key takes a 0.5 s pulse. Two keys take 1 s, and another
// second passes before the coins fly, which gives the 2.0 s checked below.
TEST_F(LevelDoneTest, TwoKeysLightTwoSlotsThenTheCoinsFly) {
  Start(LevelType::Boss, 4);
  // The total and this level's share are set by hand because ShowLevelDone is called directly,
  // without PassLevel, which is what credits a level's keys.
  UserData::NowKeyNumber(2);
  lm->nowLevelGetKeyTemp = 2;
  ui->isGetKey = true;
  gm->PassLevelRewardCOIN = 30;
  ui->ShowLevelDone();
  ASSERT_EQ(ui->lastPassUI, PassUIType::KeyPropress);
  EXPECT_THAT(Lit(hud.keyGet), ElementsAre(true, false, false));
  EXPECT_THAT(Lit(hud.keyNotGet), ElementsAre(true, true, true));
  RunFor(0.45);
  EXPECT_THAT(Lit(hud.keyGet), ElementsAre(true, false, false));
  EXPECT_NEAR(hud.keyGet[0]->transform()->localScale().x, 1.1f, 0.02f);
  RunFor(0.1);
  EXPECT_THAT(Lit(hud.keyGet), ElementsAre(true, true, false));
  // The clock now stands at 1.95 s, just short of the launch; the 0.1 s step further down carries
  // it past 2.0 s.
  RunFor(1.4);
  EXPECT_EQ(Coins(), 0);
  EXPECT_FALSE(Shown(ui->nextLevelBtn));
  RunFor(0.1);
  EXPECT_EQ(Coins(), 4) << "the level's coins fly 2.0 s after the key routine began";
  EXPECT_TRUE(Shown(ui->nextLevelBtn));
  EXPECT_EQ(UserData::NowKeyNumber(), 2) << "kept for the next boss";
  EXPECT_EQ(lm->nowLevelGetKeyTemp, 0);
  EXPECT_FALSE(ui->isGetKeyToBox);
  RunFor(1.4);
  EXPECT_EQ(UserData::CoinNum(), 30);
}

// One saved key plus three from this level makes four. Three fill the row and are exchanged for a
// lucky box, the fourth is dropped, and the level's coins are not paid.
TEST_F(LevelDoneTest, FourKeysFillTheRowAndNextOpensTheLuckyBoxFirst) {
  Start(LevelType::Boss, 4);
  UserData::NowKeyNumber(1);
  lm->nowLevelGetKeyTemp = 3;
  gm->PassLevel();  // credits the three keys of this boss level
  ASSERT_EQ(UserData::NowKeyNumber(), 4);
  ASSERT_EQ(ui->lastPassUI, PassUIType::KeyPropress);
  EXPECT_EQ(ui->NextCOINText->text, "30");
  EXPECT_FALSE(Shown(ui->coinGroups)) << "the third key pays no coins, so none are shown";
  RunFor(1.05);
  EXPECT_THAT(Lit(hud.keyGet), ElementsAre(true, true, true));
  RunFor(1.4);  // three pulses of 0.5 s, the fourth key takes no time, then 1 s
  EXPECT_FALSE(ui->isGetKeyToBox);
  // Reaches 2.55 s, past the 2.5 s at which the keys are exchanged. The check before it, at 2.45
  // s, shows that this does not happen early.
  RunFor(0.1);
  EXPECT_EQ(UserData::NowKeyNumber(), 0) << "keys beyond three are lost";
  EXPECT_FALSE(ui->isGetKey);
  EXPECT_TRUE(ui->isGetKeyToBox);
  EXPECT_TRUE(Shown(ui->nextLevelBtn));
  RunFor(3);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(UserData::CoinNum(), 0) << "the lucky box takes the place of the coins";
  EXPECT_FALSE(Shown(ui->coinGroups)) << "what is shown is what is paid";

  // Switched off beforehand so that the later check proves that opening the lucky box switches it
  // on.
  scissor->isActiveScissor = false;
  ui->nextLevelBtn->Press();
  EXPECT_TRUE(luckBox->gameObject()->activeSelf()) << "Next opens the lucky box screen first";
  EXPECT_FALSE(ui->isGetKeyToBox);
  EXPECT_TRUE(scissor->isActiveScissor);
  EXPECT_TRUE(Shown(ui->LevelDonePANEL));
  EXPECT_EQ(gm->nowLevelData.TotalCount(), 4);
  // The first press used up isGetKeyToBox, so the same button now goes on to the next level, from
  // 4 to 5.
  ui->nextLevelBtn->Press();
  EXPECT_EQ(gm->nowLevelData.TotalCount(), 5);
  EXPECT_FALSE(Shown(ui->LevelDonePANEL));
  EXPECT_FALSE(Shown(ui->keyPanel));
  EXPECT_FALSE(Shown(ui->CoinPanel));
}

// Seven passed in a reward level pay 14 coins at once. A watched video adds 5 × 14 = 70, which
// gives 84; a failed one leaves the buttons up for another try.
TEST_F(LevelDoneTest, TheVideoPaysFiveTimesMoreAndAFailedOneChangesNothing) {
  Start(LevelType::Reward, 13);
  level()->NowPassLevelNum = 7;
  gm->PassLevel();
  ASSERT_EQ(ui->lastPassUI, PassUIType::WachVideo);
  ASSERT_EQ(gm->PassLevelRewardCOIN, 14);
  RunFor(1.4);
  EXPECT_EQ(UserData::CoinNum(), 14);

  ui->vedioBtn->Press();
  AnswerVideo(false);
  EXPECT_TRUE(Shown(ui->vedioBtn));
  EXPECT_TRUE(Shown(ui->noThanksBtn));
  EXPECT_FALSE(Shown(ui->nextLevelBtn));
  RunFor(2);
  EXPECT_EQ(UserData::CoinNum(), 14);
  AnswerVideo(true);  // a late answer to a video that already failed grants nothing
  RunFor(2);
  EXPECT_EQ(UserData::CoinNum(), 14);

  ui->vedioBtn->Press();
  EXPECT_EQ(UserData::CoinNum(), 14) << "nothing before the host's answer";
  AnswerVideo(true);
  EXPECT_FALSE(Shown(ui->vedioBtn));
  EXPECT_FALSE(Shown(ui->noThanksBtn));
  EXPECT_TRUE(Shown(ui->nextLevelBtn));
  EXPECT_EQ(ui->NextCOINText->text, "70");
  RunFor(1.4);
  EXPECT_EQ(UserData::CoinNum(), 84) << "six times the level's coins in all";
}

TEST_F(LevelDoneTest, RefusingTheVideoLeavesOnlyNext) {
  Start(LevelType::Reward, 13);
  gm->PassLevel();
  ui->noThanksBtn->Press();
  EXPECT_FALSE(Shown(ui->vedioBtn));
  EXPECT_FALSE(Shown(ui->noThanksBtn));
  EXPECT_TRUE(Shown(ui->nextLevelBtn));
  EXPECT_THAT(Played(), ::testing::Contains(3));
}

// With the box won through GetLuckBox, PassLevel shows the offer without choosing a screen type.
// Refusing it starts the flight of 30 coins and brings up Next, and pressing Next clears the flag
// and the icon.
TEST_F(LevelDoneTest, ALuckyBoxOfferPaysTheCoinsWhenRefused) {
  Start(LevelType::Boss, 4);
  ui->GetLuckBox();
  ui->nextLevelBtn->gameObject()->SetActive(true);
  gm->PassLevel();
  EXPECT_TRUE(Shown(ui->LevelDonePANEL));
  EXPECT_TRUE(Shown(ui->CoinPanel));
  EXPECT_TRUE(Shown(ui->PassLevelByLuckBoxUI));
  EXPECT_FALSE(Shown(ui->coinGroups));
  EXPECT_FALSE(Shown(ui->keyPanel));
  EXPECT_FALSE(Shown(ui->nextLevelBtn)) << "the offer's own buttons are the way on";
  EXPECT_FALSE(ui->hasPassUI) << "no screen type is chosen on this path";

  ui->NothanksBtn->Press();
  EXPECT_FALSE(Shown(ui->PassLevelByLuckBoxUI));
  EXPECT_TRUE(Shown(ui->nextLevelBtn)) << "refusing the box leads on to Next";
  RunFor(1.4);
  EXPECT_EQ(UserData::CoinNum(), 30);
  EXPECT_TRUE(ui->isGetLuckBox) << "kept until Next";
  ui->nextLevelBtn->Press();
  EXPECT_FALSE(ui->isGetLuckBox);
  EXPECT_FALSE(Shown(ui->luckBoxICON));
  EXPECT_EQ(gm->nowLevelData.TotalCount(), 5);
}

// A failed video must leave the offer standing, since the second press relies on it to ask again.
TEST_F(LevelDoneTest, OpeningTheLuckyBoxWaitsForTheVideo) {
  Start(LevelType::Boss, 4);
  ui->GetLuckBox();
  gm->PassLevel();
  ui->OpenByVedioBtn->Press();
  AnswerVideo(false);
  EXPECT_TRUE(Shown(ui->PassLevelByLuckBoxUI));
  EXPECT_FALSE(gift->gameObject()->activeSelf());
  ui->OpenByVedioBtn->Press();
  AnswerVideo(true);
  EXPECT_FALSE(Shown(ui->PassLevelByLuckBoxUI));
  EXPECT_TRUE(gift->gameObject()->activeSelf()) << "the watched video opens the gift screen";
}

// The level count stays at 1 until the video is watched. The pass then runs as a timed sequence,
// so the move to level 2 is checked after 2 s.
TEST_F(LevelDoneTest, SkippingByVideoPassesTheLevelOnlyAfterAWatchedVideo) {
  Start();
  ui->SetSkipLevelBtnState(true);
  ui->skipBtn_InGame->Press();
  AnswerVideo(false);
  EXPECT_TRUE(Shown(ui->skipBtn_InGame));
  EXPECT_EQ(gm->passLevelType, PassLevelType::Normal);
  ui->skipBtn_InGame->Press();
  AnswerVideo(true);
  EXPECT_FALSE(Shown(ui->skipBtn_InGame));
  EXPECT_EQ(gm->passLevelType, PassLevelType::Doing);
  RunFor(2);
  EXPECT_EQ(gm->nowLevelData.TotalCount(), 2);
}

// The video button on the centre restart is worth its video: it skips the
// level as the skip button does (bringing back the restart button already
// on screen would reward nothing).
TEST_F(LevelDoneTest, TheVideoButtonOnTheCentreRestartSkipsTheLevel) {
  Start();
  ui->SetSkipLevelBtnState(true);
  ui->ShowResetBtn();
  RunFor(0.25);
  ui->failSkipBtn->Press();
  AnswerVideo(false);
  EXPECT_TRUE(Shown(ui->skipBtn_InGame));
  EXPECT_EQ(gm->passCount, 0);
  ui->failSkipBtn->Press();
  AnswerVideo(true);
  EXPECT_FALSE(Shown(ui->skipBtn_InGame));
  EXPECT_EQ(gm->passCount, 1) << "the watched video passes the level";
  RunFor(2);
  EXPECT_EQ(gm->nowLevelData.TotalCount(), 2);
  EXPECT_FALSE(ResetShown());
}

// The 500 coins afford the ball and the level adds 30. The store has to remember that it was
// entered from this screen, because closing it then leads to level 5 and ends the pause.
TEST_F(LevelDoneTest, ANewBallOpensTheStoreAndClosingItGoesOn) {
  Start(LevelType::Boss, 4);
  UserData::CoinNum(500);
  gm->PassLevel();
  ASSERT_EQ(ui->lastPassUI, PassUIType::UnLockBall);
  RunFor(1.4);
  ui->newBallToStoreBtn->Press();
  EXPECT_TRUE(store->isPassUIEnter);
  EXPECT_TRUE(Shown(store->storeUI));
  EXPECT_TRUE(gm->isPause);
  EXPECT_EQ(UserData::CoinNum(), 530) << "the screen only compared the coins";
  store->closeBtn->Press();
  EXPECT_FALSE(store->isPassUIEnter);
  EXPECT_FALSE(Shown(store->storeUI));
  EXPECT_EQ(gm->nowLevelData.TotalCount(), 5);
  EXPECT_FALSE(Shown(ui->LevelDonePANEL));
  EXPECT_FALSE(gm->isPause);
}

// The shipped layout puts Next where the offer's no-thanks is and the
// new-ball button where its video button is. Pressed as a finger presses,
// each of the offer's buttons does its own job, whatever an earlier screen
// left shown.
TEST_F(LevelDoneTest, TheLuckyBoxOfferTakesPressesOnlyOnItsOwnButtons) {
  struct Row {
    const char* what;
    bool afterNewBall;  // a new-ball screen was pressed through before
    bool noThanks;      // which of the offer's buttons the finger presses
  };
  const Row kRows[] = {
      {"no thanks pays the coins and stays on the screen", false, true},
      {"no thanks after a new-ball screen", true, true},
      {"open by video after a new-ball screen asks for the video", true, false},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    SetUp();
    Start(LevelType::Boss, 4);
    // Drawn over the offer, as the shipped layout draws them.
    for (auto [top, under] :
         {std::pair{ui->nextLevelBtn, ui->NothanksBtn}, std::pair{ui->newBallToStoreBtn, ui->OpenByVedioBtn}}) {
      // Puts the other button on the same spot and in front, so a tap there would land on it if it
      // were still shown.
      top->transform()->SetPosition(under->transform()->position());
      top->transform()->SetAsLastSibling();
    }
    if (row.afterNewBall) {
      UserData::CoinNum(500);
      ui->ShowLevelDone();
      ASSERT_EQ(ui->lastPassUI, PassUIType::UnLockBall);
      RunFor(1.4);
      ui->nextLevelBtn->Press();
      // Back on a boss level, as the pass of a later one would be.
      gm->nowLevelData.NowLevelType(LevelType::Boss);
    } else {
      ui->nextLevelBtn->gameObject()->SetActive(true);  // as every finished screen leaves it
    }
    // Recorded after the new-ball pass, which itself moves the level on and pays coins, so the
    // checks below measure the tap alone.
    const int total = gm->nowLevelData.TotalCount();
    const int coins = UserData::CoinNum();
    gm->PassLevelRewardCOIN = 30;
    // Must follow the press on Next above, since Next clears a won lucky box.
    ui->GetLuckBox();
    ui->ShowLuckBoxDone();
    Frame();
    // Drops the host calls made so far, so the video request checked below can come from the tap
    // alone.
    host->Take();
    Button* pressed = row.noThanks ? ui->NothanksBtn.get() : ui->OpenByVedioBtn.get();
    TapAt(pressed->GetComponent<RectTransform>()->screenCenter());
    EXPECT_EQ(gm->nowLevelData.TotalCount(), total) << "the press moved on to the next level";
    EXPECT_FALSE(Shown(store->storeUI)) << "the press opened the store";
    if (row.noThanks) {
      EXPECT_FALSE(Shown(ui->PassLevelByLuckBoxUI));
      RunFor(1.5);
      EXPECT_EQ(UserData::CoinNum(), coins + 30) << "the level's coins are paid";
      EXPECT_TRUE(Shown(ui->nextLevelBtn));
    } else {
      EXPECT_THAT(host->Take("showRewardVideoAd"), ElementsAre("showRewardVideoAd(1)"));
      AnswerVideo(true);
      EXPECT_TRUE(gift->gameObject()->activeSelf()) << "the box opens as a gift";
    }
  }
}

}  // namespace
}  // namespace pincut::gametest
