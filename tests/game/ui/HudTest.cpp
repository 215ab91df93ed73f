/*
 * Runs the game with its HUD and checks the start-up settings, the sound and vibration switches,
 * the settings panel, the erase dialog, the restart buttons, and the title, markers, store button
 * and hint that follow the level record. A test builds the game and host bridge, runs a frame,
 * then presses buttons or calls the managers directly. Many checks depend on time: game time is
 * stepped to just before and just after a tween or delayed routine should act. Others make sure
 * that a hide, restart or erase also stops work that was already scheduled.
 */
#include <algorithm>

#include "tests/game/GameFixture.h"

namespace pincut::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const Color kGreen(0, 1, 0, 1);
const Color kBlack(0, 0, 0, 1);

class HudTest : public GameTest {
 protected:
  void Start() {
    // The game comes first, then the bridge, then one frame so the HUD has had a chance to paint
    // before a test looks at it. Anything that should influence start-up, such as stored
    // preferences, must be set before this call.
    MakeGame();
    MakeBridge();
    Frame();
  }
  Image* ImageOf(const Ref<Button>& b) const { return b->GetComponent<Image>(); }
  // A switch shows its state by picture and tint.
  void ExpectPainted(const Ref<Button>& b, const std::vector<std::shared_ptr<Sprite>>& sprites, bool on) {
    // The sprite pairs are ordered on, off: index 0 is the picture for a switch that is on.
    EXPECT_EQ(ImageOf(b)->sprite, sprites[on ? 0 : 1]);
    EXPECT_EQ(ImageOf(b)->color, on ? kGreen : kBlack);
  }
  // The centre button is shown and hidden by scaling, not by its active flag: 0 is hidden and 1 is
  // fully shown.
  float CentreScale() const { return ui->resetBtn_Center->transform()->localScale().x; }
};

TEST_F(HudTest, TheFirstRunTurnsSoundAndVibrationOnAndAsksForTheBannerLater) {
  // Capturing begins before the game is made so that start-up lines are included. The counts
  // further down show that the capture receives game lines even while the game's log is off.
  LogCapture log;
  MakeGame();
  MakeBridge();
  // The stored flags are checked straight after construction, the pictures only after the first
  // frame.
  EXPECT_EQ(Preferences::GetInt("FirstGame"), 1);
  EXPECT_FALSE(Preferences::HasKey("FirstGame999"));
  EXPECT_EQ(Preferences::GetInt("Audio999"), 1);
  EXPECT_EQ(Preferences::GetInt("Shake999"), 1);
  EXPECT_FALSE(Log::GameEnabled()) << "the game's log is switched off at start";
  Frame();
  ExpectPainted(ui->audioBtn, hud.audioSprites, true);
  ExpectPainted(ui->shakeBtn, hud.shakeSprites, true);
  EXPECT_TRUE(ui->isOpenAudio);
  EXPECT_TRUE(ui->isOpenShake);
  EXPECT_TRUE(gm->isShake);
  EXPECT_FALSE(audio->isMute());
  EXPECT_FALSE(backgroundSound->mute);
  EXPECT_EQ(ui->upCoinText->text, "0");

  // The banner request comes about 2 s after the start: nothing at 1.95 s, and by 2.05 s one line
  // for closing the banner and one for showing it.
  RunFor(1.95);
  EXPECT_EQ(log.Count(LogChannel::Game, "展示banner"), 0);
  RunFor(0.1);
  EXPECT_EQ(log.Count(LogChannel::Game, "关闭banner"), 1);
  EXPECT_EQ(log.Count(LogChannel::Game, "展示banner"), 1);
  RunFor(5);
  EXPECT_EQ(log.Count(LogChannel::Game, "展示banner"), 1) << "once";
}

TEST_F(HudTest, WithTheWholeLogKeptTheGamesLogStaysOn) {
  Log::SetKeepGameLog(true);
  MakeGame();
  // The answer is kept in a local because the keep flag must be cleared before the second check,
  // and must not stay set for the tests that follow.
  const bool on = Log::GameEnabled();
  Log::SetKeepGameLog(false);
  EXPECT_TRUE(on);
  EXPECT_FALSE(Log::GameEnabled()) << "the game's own switch is off all the same";
}

TEST_F(HudTest, ALaterRunPaintsTheStoredSettings) {
  // The mark of an earlier run has to be stored before the game is built. With nothing stored for
  // sound and vibration, both read as 0 and so paint as off.
  Preferences::SetInt("FirstGame", 1);
  UserData::CoinNum(120);
  Start();
  EXPECT_EQ(Preferences::GetInt("Audio999"), 0) << "not a first run: nothing written";
  ExpectPainted(ui->audioBtn, hud.audioSprites, false);
  ExpectPainted(ui->shakeBtn, hud.shakeSprites, false);
  EXPECT_FALSE(gm->isShake);
  EXPECT_TRUE(audio->isMute());
  EXPECT_TRUE(backgroundSound->mute);
  EXPECT_EQ(ui->upCoinText->text, "120");
}

// Erasing the save asks first; confirmed, it erases everything and the game
// plays on as a new installation starts: level 1 at its slot, the camera
// there, the HUD showing the empty store.
TEST_F(HudTest, DeleteAllAsksThenErasesEverythingAndStartsOver) {
  Start();
  UserData::CoinNum(50);
  // Sound is turned off so that its return to on after the erase is a visible change.
  UserData::IsEnableAudio(false);
  gm->nowLevelData.TotalCount(9);
  // Reloading places level 9 at its own slot. Slots are 50 apart and level 1 sits at 0, so level 9
  // stands at 8 * 50 = 400.
  lm->RestLevel();
  // The camera goes along to that slot; otherwise finding it at home after the erase would prove
  // nothing.
  cameraObject->transform()->SetPosition(kCameraHome + vec3(level()->transform()->position().x, 0, 0));
  ui->GetLuckBox();
  ui->UpdateUserViewByData();
  ASSERT_EQ(World(level()->transform()->position()).x, 400);

  ui->deleteAllBtn->Press();
  EXPECT_TRUE(Shown(ui->deleteAllPanel)) << "one tap only asks";
  EXPECT_EQ(UserData::CoinNum(), 50);
  // Cancelling must leave both the coins and the level as they were, which the next checks confirm
  // before the real erase.
  ui->deleteAllCancelBtn->Press();
  EXPECT_FALSE(Shown(ui->deleteAllPanel));
  EXPECT_EQ(UserData::CoinNum(), 50);
  EXPECT_EQ(gm->nowLevelData.TotalCount(), 9);

  ui->deleteAllBtn->Press();
  LogCapture log;
  ui->deleteAllOkBtn->Press();
  EXPECT_TRUE(log.Contains(LogChannel::Game, "DeleteAll"));
  EXPECT_FALSE(Shown(ui->deleteAllPanel));
  EXPECT_EQ(UserData::CoinNum(), 0);
  EXPECT_EQ(gm->nowLevelData.TotalCount(), 1);
  // An erased store would read 0 here, so a 1 means that the first-run set-up ran again after the
  // erase.
  EXPECT_EQ(Preferences::GetInt("FirstGame"), 1) << "a first run again";
  EXPECT_TRUE(UserData::IsEnableAudio());
  ExpectPainted(ui->audioBtn, hud.audioSprites, true);
  Frame();
  EXPECT_EQ(LevelCount(), 1);
  EXPECT_EQ(level()->transform()->position().x, 0);
  EXPECT_EQ(CameraPosition(), kCameraHome);
  EXPECT_EQ(ui->upCoinText->text, "0");
  EXPECT_FALSE(Shown(ui->luckBoxICON));
  EXPECT_FALSE(ui->isGetLuckBox);
  EXPECT_TRUE(gm->isMayInput);
}

// The slide to the next small level runs 0.8 s after the pass and lasts 0.8 s;
// an erase in its middle must not let it drag the camera on towards x = 50.
TEST_F(HudTest, AnEraseDuringTheSlideToTheNextLevelLeavesTheCameraAtLevelOne) {
  Start();
  gm->PassLevel();
  RunFor(0.8 + 0.3);
  ASSERT_TRUE(gm->isMoveCameraing);
  ASSERT_GT(CameraPosition().x, 1) << "the slide is under way";
  ui->deleteAllBtn->Press();
  ui->deleteAllOkBtn->Press();
  EXPECT_EQ(CameraPosition(), kCameraHome);
  // The camera is compared after each frame and not just at the end, since a slide left running
  // would move it a little at a time.
  for (int frame = 0; frame < 90; ++frame) {
    Frame();
    ASSERT_EQ(CameraPosition(), kCameraHome) << "frame " << frame << " after the erase";
  }
  EXPECT_EQ(gm->nowLevelData.TotalCount(), 1);
  EXPECT_EQ(LevelCount(), 1);
  EXPECT_EQ(level()->transform()->position().x, 0);
  EXPECT_FALSE(gm->isMoveCameraing);
  EXPECT_TRUE(gm->isMayInput);
}

// Played() keeps adding to one list, so finding the same single 3 after the second press means
// that press made no sound.
TEST_F(HudTest, TheSoundSwitchClicksOnlyOnItsWayOff) {
  Start();
  ui->audioBtn->Press();
  EXPECT_THAT(Played(), ElementsAre(3)) << "the click, before the mute";
  EXPECT_TRUE(audio->isMute());
  EXPECT_FALSE(UserData::IsEnableAudio());
  EXPECT_EQ(Preferences::GetInt("Audio999"), 0);
  ExpectPainted(ui->audioBtn, hud.audioSprites, false);
  ui->audioBtn->Press();
  EXPECT_THAT(Played(), ElementsAre(3)) << "switching on is silent";
  EXPECT_FALSE(audio->isMute());
  EXPECT_TRUE(UserData::IsEnableAudio());
  ExpectPainted(ui->audioBtn, hud.audioSprites, true);
  EXPECT_FALSE(ui->isOpenSeting) << "a switch leaves the panel as it is";
}

TEST_F(HudTest, TheVibrationSwitchFlipsTheShakeSetting) {
  Start();
  ui->shakeBtn->Press();
  EXPECT_THAT(Played(), ElementsAre(3));
  EXPECT_FALSE(gm->isShake);
  EXPECT_FALSE(UserData::IsEnableShake());
  ExpectPainted(ui->shakeBtn, hud.shakeSprites, false);
  // With the setting off, a camera shake must not reach the device's vibration.
  gm->ShakeCamera();
  EXPECT_EQ(Application::vibrateCount, 0);
  ui->shakeBtn->Press();
  EXPECT_TRUE(gm->isShake);
  EXPECT_EQ(Preferences::GetInt("Shake999"), 1);
  ExpectPainted(ui->shakeBtn, hud.shakeSprites, true);
}

TEST_F(HudTest, TheSettingsButtonOpensAndClosesThePanel) {
  Start();
  ui->optionBtn->Press();
  EXPECT_TRUE(ui->isOpenSeting);
  // 0.35 s is enough for the panel's tweens to finish. Open means the button turned to 90 degrees
  // and the panel at point_1 with full scale; closed means 0 degrees, point_0 and scale 0.
  RunFor(0.35);
  EXPECT_NEAR(ui->optionBtn->transform()->eulerAngles().z, 90, 1e-3);
  EXPECT_NEAR(glm::distance(ui->optionRoot->position(), ui->point_1->position()), 0, 1e-3);
  EXPECT_EQ(ui->optionRoot->localScale(), vec3(1));
  ui->optionBtn->Press();
  EXPECT_FALSE(ui->isOpenSeting);
  RunFor(0.35);
  EXPECT_NEAR(ui->optionBtn->transform()->eulerAngles().z, 0, 1e-3);
  EXPECT_NEAR(glm::distance(ui->optionRoot->position(), ui->point_0->position()), 0, 1e-3);
  EXPECT_EQ(ui->optionRoot->localScale(), vec3(0));
  EXPECT_THAT(Played(), ElementsAre(3, 3));
  // Opening and closing the panel must not touch the switches inside it.
  ExpectPainted(ui->audioBtn, hud.audioSprites, true);
}

TEST_F(HudTest, TheCentreResetButtonPopsInUnlessTheLevelIsDone) {
  Start();
  // While the level-done panel is up, a request to show the button is ignored, so its scale stays
  // at 0.
  ui->LevelDonePANEL->SetActive(true);
  ui->ShowResetBtn();
  RunFor(0.3);
  EXPECT_EQ(CentreScale(), 0);
  ui->LevelDonePANEL->SetActive(false);
  ui->ShowResetBtn();
  // The first stage reaches 0.1 after 0.1 s; another 0.12 s completes the second stage at full
  // size.
  RunFor(0.1);
  EXPECT_NEAR(CentreScale(), 0.1f, 1e-4);
  RunFor(0.12);
  EXPECT_EQ(CentreScale(), 1);
  // A failed level schedules the button to appear later. The hide comes before that, and the 3.5 s
  // wait gives the scheduled show time to appear if it had survived.
  lm->FailLevel();
  ui->HideResetBtn();
  RunFor(0.12);
  EXPECT_EQ(CentreScale(), 0);
  RunFor(3.5);
  EXPECT_EQ(CentreScale(), 0) << "hiding it cancels the pending one";
}

// The pop-in is a scale to 0.1 and then, on its completion, to 1: a hide or
// a restart in the middle of it must still leave the button hidden.
TEST_F(HudTest, HidingTheCentreResetButtonEndsItsPopIn) {
  // The first scale takes 0.1 s, so 0.05 falls inside it and 0.15 inside the second one. The
  // second is started by the first one's completion, so a hide has to stop the chain at either
  // stage.
  const struct {
    const char* what;
    double after;  // seconds into the pop-in
    // The manager is passed in at the call because each row sets the game up anew, after this
    // table has been built.
    std::function<void(UIManager&)> hide;
  } cases[] = {
      {"hidden during the first scale", 0.05, [](UIManager& ui) { ui.HideResetBtn(); }},
      {"hidden during the second scale", 0.15, [](UIManager& ui) { ui.HideResetBtn(); }},
      {"the HUD restart during the first scale", 0.05, [](UIManager& ui) { ui.resetBtn->Press(); }},
      {"the centre button pressed during the second scale", 0.15, [](UIManager& ui) { ui.resetBtn_Center->Press(); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Start();
    ui->ShowResetBtn();
    RunFor(c.after);
    c.hide(*ui);
    // A full second lets any leftover tween run to its end, where it would have brought the button
    // back to 1.
    RunFor(1);
    EXPECT_EQ(CentreScale(), 0);
    TearDown();
  }
}

TEST_F(HudTest, TheHudRestartReloadsOnlyWhileInputIsAllowed) {
  Start();
  // A reload makes a new level object, so comparing the pointers tells whether one happened.
  Level* before = level();
  gm->isMayInput = false;
  ui->resetBtn->Press();
  EXPECT_EQ(level(), before);
  // The click sounds even when the reload is refused.
  EXPECT_THAT(Played(), ElementsAre(3));

  gm->isMayInput = true;
  ui->SetSkipLevelBtnState(true);
  // Starts the delayed routine that shows the skip button. The restart has to hide the button and
  // stop this routine as well, or the button would come back later.
  lm->ShowSkipBtn();
  // Moved off its home so that the restart's camera reset can be seen.
  cameraObject->transform()->SetPosition(vec3(0, 2, 3));
  ui->resetBtn->Press();
  EXPECT_NE(level(), before);
  EXPECT_FALSE(Shown(ui->skipBtn_InGame));
  EXPECT_EQ(CameraPosition(), kCameraHome);
  RunFor(3.5);
  EXPECT_FALSE(Shown(ui->skipBtn_InGame)) << "the pending skip routine was stopped";
}

TEST_F(HudTest, TheCentreRestartHidesTheSkipButtonButReloadsOnlyWhileInputIsAllowed) {
  Start();
  Level* before = level();
  ui->ShowResetBtn();
  RunFor(0.3);
  ui->SetSkipLevelBtnState(true);
  lm->ShowSkipBtn();
  // With input off, the centre restart still clears the skip button and its routine, but neither
  // reloads the level nor hides itself.
  gm->isMayInput = false;
  LogCapture log;
  ui->resetBtn_Center->Press();
  EXPECT_EQ(level(), before);
  EXPECT_FALSE(Shown(ui->skipBtn_InGame));
  RunFor(3.5);
  EXPECT_FALSE(Shown(ui->skipBtn_InGame)) << "the skip routine was stopped";
  EXPECT_EQ(CentreScale(), 1) << "it does not hide itself";
  const auto lines = log.Texts(LogChannel::Game);
  // The press may log either value, so the two counts are added: exactly one line is expected,
  // whichever it is.
  EXPECT_TRUE(std::count(lines.begin(), lines.end(), "value:0") + std::count(lines.begin(), lines.end(), "value:1") ==
              1);

  gm->isMayInput = true;
  ui->resetBtn_Center->Press();
  EXPECT_NE(level(), before);
  RunFor(0.15);
  EXPECT_EQ(CentreScale(), 0);
}

TEST_F(HudTest, TheTitleAndMarkersFollowTheRecord) {
  Start();
  struct Row {
    const char* what;
    LevelType kind;
    int smallCount, rewardCount, stage;
    // Small markers light up to and including SmallCount, so 0 lights one and 2 lights three; a
    // boss lights all three. Reward markers go out as attempts are used: both at 0, the first
    // alone at 1, none at 2. Small and boss rows expect {false, true}, the pattern set before each
    // call, because those kinds leave the reward markers alone.
    std::vector<bool> small, reward;
    const char* title;
  };
  const Row kRows[] = {
      {"first small level", LevelType::Small, 0, 0, 1, {true, false, false}, {false, true}, "关卡1"},
      {"third small level", LevelType::Small, 2, 0, 3, {true, true, true}, {false, true}, "关卡3"},
      {"a boss", LevelType::Boss, 0, 0, 12, {true, true, true}, {false, true}, "关卡12"},
      {"reward, first try", LevelType::Reward, 0, 0, 4, {false, false, false}, {true, true}, "奖励关卡"},
      {"reward, second try", LevelType::Reward, 0, 1, 4, {false, false, false}, {true, false}, "奖励关卡"},
      {"reward, passing", LevelType::Reward, 0, 2, 4, {false, false, false}, {false, false}, "奖励关卡"},
      // 3 is no attempt state: it reads as the nearest, 2, and shows as passing.
      {"reward, beyond", LevelType::Reward, 0, 3, 4, {false, false, false}, {false, false}, "奖励关卡"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    hud.rewardMarkers[0]->SetActive(false);  // a state only the "beyond" row keeps
    hud.rewardMarkers[1]->SetActive(true);
    LevelStruct r;
    r.NowLevelType(row.kind);
    r.SmallCount(row.smallCount);
    r.RewardCount(row.rewardCount);
    // The number in the title comes from the stored stage, not from the record's counts: the boss
    // row has a SmallCount of 0 and still reads 12.
    UserData::LevelTxtNum(row.stage);
    ui->UpdateLevelUI(r);
    EXPECT_EQ(Lit(hud.smallMarkers), row.small);
    EXPECT_EQ(Lit(hud.rewardMarkers), row.reward);
    EXPECT_EQ(ui->levelText->text, row.title);
    const bool reward = row.kind == LevelType::Reward;
    EXPECT_EQ(Shown(ui->resetBtn), !reward);
    EXPECT_EQ(Shown(ui->levelInfoPoint), !reward);
    EXPECT_EQ(Shown(ui->levelInfo_RewardPoint), reward);
  }
}

TEST_F(HudTest, TheFirstSmallLevelAfterARewardShowsTheStoreButton) {
  Start();
  store->SetState(StoreState::CloseAll);
  LevelStruct passed;
  // The same record is passed both times while only the manager's own level kind changes, so it is
  // that kind which decides. The request is cleared in the manager's record once the button is
  // shown.
  passed.isNeedShowStore = true;
  gm->nowLevelData.isNeedShowStore = true;
  gm->nowLevelData.NowLevelType(LevelType::Boss);
  ui->UpdateLevelUI(passed);
  EXPECT_FALSE(Shown(store->storeBtn)) << "only on a small level";
  gm->nowLevelData.NowLevelType(LevelType::Small);
  ui->UpdateLevelUI(passed);
  EXPECT_TRUE(Shown(store->storeBtn));
  EXPECT_FALSE(gm->nowLevelData.isNeedShowStore);
}

TEST_F(HudTest, TheHintShowsOnTheVeryFirstLevelOnly) {
  Start();
  EXPECT_TRUE(Shown(ui->Tutorial));
  LevelStruct r;
  // Each of the false rows raises just one id, so the hint needs all three to be 1 at once.
  for (auto [small, boss, reward, shown] :
       {std::tuple{1, 1, 1, true}, {2, 1, 1, false}, {1, 2, 1, false}, {1, 1, 2, false}}) {
    r.SmallId(small);
    r.BossId(boss);
    r.RewardId(reward);
    ui->ShowTutorial(r);
    EXPECT_EQ(Shown(ui->Tutorial), shown);
  }
  // The overload taking three numbers must follow the same rule as the one taking a record.
  ui->ShowTutorial(1, 1, 1);
  EXPECT_TRUE(Shown(ui->Tutorial));
  ui->ShowTutorial(2, 2, 2);
  EXPECT_FALSE(Shown(ui->Tutorial));
  // Shown once more so that closing has something to hide.
  ui->ShowTutorial(1, 1, 1);
  ui->CloseTutorial();
  EXPECT_FALSE(Shown(ui->Tutorial));
}

TEST_F(HudTest, ALuckyBoxLightsItsIcon) {
  Start();
  EXPECT_FALSE(Shown(ui->luckBoxICON));
  ui->GetLuckBox();
  EXPECT_TRUE(ui->isGetLuckBox);
  EXPECT_TRUE(Shown(ui->luckBoxICON));
}

}  // namespace
}  // namespace pincut::gametest
