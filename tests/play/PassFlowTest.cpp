// The road of a pass through the shipped game: pins knocked by hand, the
// camera slide of a small level, and the level-complete screens of a boss and
// a reward level pressed through with their real buttons.
#include "tests/play/PlayFixture.h"

namespace pincut::play {
namespace {

constexpr int kSettleFrames = 40;  // pins stand still for the first 0.3 s of a level

// Pushes every pin of the level over: a sideways impulse at its top.
void KnockAllPins(Level* l) {
  for (Bowling* pin : Pins(l)) {
    RigidBody* body = pin->GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr) << pin->gameObject()->name;
    ASSERT_FALSE(body->isKinematic()) << pin->gameObject()->name << " still held after the settling time";
    const vec3 top = pin->transform()->position() + vec3(0, 1, 0);
    body->AddForceAtPosition(vec3(4 * body->mass(), 0, 0), top, ForceMode::Impulse);
  }
}

class PassFlowTest : public PlayTest {};

TEST_F(PassFlowTest, KnockedPinsPassTheFirstLevelAndTheCameraSlidesToTheNext) {
  StartGameScene();
  Frames(kSettleFrames);
  Ref<Level> first = level();
  ASSERT_TRUE(first);
  ASSERT_EQ(lm()->nowLevelPath, "Level/Small/1");
  ASSERT_GT(first->PassLevelNum, 0);
  EXPECT_EQ(CameraPosition(), CameraAt(0));
  KnockAllPins(first);

  ASSERT_TRUE(RunUntil([&] { return passes() == 1; }, 120)) << Describe(first);
  EXPECT_EQ(first->NowPassLevelNum, first->PassLevelNum);
  EXPECT_TRUE(first->isPassed);
  EXPECT_FALSE(levelDone()) << "a small level opens no screen";

  // 0.8 s later the next level stands at the next slot and the camera slides
  // there over another 0.8 s while the old level is still in place.
  ASSERT_TRUE(RunUntil([&] { return level() != first.get(); }, 60));
  Ref<Level> second = level();
  EXPECT_EQ(lm()->nowLevelPath, "Level/Small/2");
  EXPECT_EQ(World(second->transform()->position()), vec3(50, 0, 0));
  EXPECT_TRUE(first) << "the old level stays for the slide";
  float lastX = CameraPosition().x;
  bool sawMidway = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        const float x = CameraPosition().x;
        EXPECT_GE(x, lastX) << "the camera slides one way";
        lastX = x;
        sawMidway = sawMidway || (x > 5 && x < 45);
        return !first;
      },
      90))
      << "the old level is unloaded when the camera arrives";
  EXPECT_TRUE(sawMidway) << "the camera slides rather than jumps";

  EXPECT_EQ(CameraPosition(), CameraAt(50));
  EXPECT_EQ(LevelCount(), 1);
  EXPECT_EQ(level(), second.get());
  EXPECT_FALSE(second->isPassed);
  EXPECT_EQ(second->NowPassLevelNum, 0);
  const auto r = Report();
  EXPECT_EQ(r["TotalCount"], 2);
  EXPECT_EQ(r["level"], "Level/Small/2");
  EXPECT_EQ(r["levelX"], 50);
  EXPECT_FALSE(r["levelDone"].get<bool>());
  EXPECT_TRUE(gm()->isMayInput);
  EXPECT_FALSE(gm()->isPause) << "the scissor is unlocked after the slide";
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(Camera::main()->transform()->localEulerAngles()[i], kCameraEuler[i], 1e-3);
}

class ScreenFlowTest : public PlayTest {
 protected:
  // Knocks every pin of the (test-mode) level and waits for the screen.
  int64_t PassToScreen() {
    Frames(kSettleFrames);
    pinsAtPass = int(Pins(level()).size());
    KnockAllPins(level());
    EXPECT_TRUE(RunUntil([] { return levelDone(); }, 180)) << Describe(level());
    return frame();
  }
  int pinsAtPass = 0;
};

struct NextPressCase {
  const char* name;
  int pressAfter;   // frames from the screen's opening to the press of Next
  int coinsAtNext;  // right after Next has loaded the next level
};
void PrintTo(const NextPressCase& c, std::ostream* out) { *out << c.name; }

class BossScreenTest : public ScreenFlowTest, public ::testing::WithParamInterface<NextPressCase> {};

// The flight credits the level's coins 1.38 s (82.8 frames) after the screen
// opened; a press of Next before that does not cut the flight short.
const NextPressCase kNextPresses[] = {
    {"AfterTheFlight", 83, 30},
    {"LongAfter", 200, 30},
    {"DuringTheFlight", 20, 0},
};

TEST_P(BossScreenTest, NextGoesOnToTheNextLevelWithTheLevelsCoins) {
  const NextPressCase& c = GetParam();
  StartGameScene(LevelName{LevelType::Boss, 1});
  Ref<Level> boss = level();
  const int64_t opened = PassToScreen();
  ASSERT_TRUE(levelDone());
  {
    const auto r = Report();
    EXPECT_EQ(r["passUI"], "Normal");
    EXPECT_EQ(r["TotalCount"], 1) << "the record waits for Next";
    EXPECT_EQ(r["CoinNum"], 0);
    EXPECT_TRUE(gm()->isPause);
    EXPECT_FALSE(gm()->isMayInput);
  }
  PressLater("nextLevelBtn", int(opened + c.pressAfter - frame()));
  Frames(int(opened + c.pressAfter - frame()));
  // Falling pins that hit the ball shake the camera, and a shake cut short by
  // the next one leaves the camera where it was displaced: Next moves it on
  // from wherever it is.
  const vec3 cameraBefore = CameraPosition();
  ASSERT_TRUE(RunUntil([] { return !levelDone(); }, 10));
  EXPECT_EQ(frame(), opened + c.pressAfter + 1) << "the button acts on the release, a frame after the press";
  Frames(1);  // the old level goes at the end of the frame that unloaded it
  {
    const auto r = Report();
    EXPECT_EQ(r["TotalCount"], 2);
    EXPECT_EQ(r["LevelTxtNum"], 2);
    EXPECT_EQ(r["BossId"], 2);
    EXPECT_EQ(r["NowLevelType"], "Boss") << "test mode keeps its kind";
    EXPECT_EQ(r["level"], "Level/Boss/1");
    EXPECT_EQ(r["levelX"], 50);
    EXPECT_EQ(r["levelDone"], false);
    EXPECT_EQ(r["CoinNum"], c.coinsAtNext);
  }
  EXPECT_FALSE(boss) << "the passed level is unloaded";
  EXPECT_EQ(LevelCount(), 1);
  EXPECT_EQ(CameraPosition(), cameraBefore + vec3(50, 0, 0));
  EXPECT_FALSE(gm()->isPause);
  EXPECT_TRUE(gm()->isMayInput);
  Frames(90);
  EXPECT_EQ(UserData::CoinNum(), 30) << "every flight credits its coins once";
  EXPECT_EQ(Report()["coinText"], "30");
}

// A ball hitting a pin shakes the camera; Next pressed while it shakes must
// still leave the camera at the next level, not bring it back to the old one.
TEST_F(ScreenFlowTest, NextDuringACameraShakeEndsAtTheNextLevel) {
  StartGameScene(LevelName{LevelType::Boss, 1});
  const int64_t opened = PassToScreen();
  Frames(int(opened + 90 - frame()));  // the coins have landed, the pins are still
  ASSERT_TRUE(gm()->isShake);
  const vec3 rest = CameraPosition();
  gm()->ShakeCamera();
  PressLater("nextLevelBtn", 3);
  ASSERT_TRUE(RunUntil([] { return !levelDone(); }, 10));
  Frames(60);  // the shake (0.3 s) has run out
  EXPECT_EQ(CameraPosition(), rest + vec3(50, 0, 0));
  EXPECT_EQ(Report()["levelX"], 50);
}

INSTANTIATE_TEST_SUITE_P(Presses, BossScreenTest, ::testing::ValuesIn(kNextPresses),
                         [](const auto& info) { return std::string(info.param.name); });

// The video offer of a reward level: what the player does with it, and the
// coins the level pays in the end (2 per pin knocked, six times that with the video).
struct VideoOfferCase {
  const char* name;
  std::vector<std::string> answers;  // "refuse", or the host's answer to a video: "watched", "failed"
  int coinFactor;                    // coins = factor x pins knocked
};
void PrintTo(const VideoOfferCase& c, std::ostream* out) { *out << c.name; }

class RewardScreenTest : public ScreenFlowTest, public ::testing::WithParamInterface<VideoOfferCase> {};

const VideoOfferCase kVideoOffers[] = {
    {"Refused", {"refuse"}, 2},
    {"VideoWatched", {"watched"}, 12},
    {"VideoFailedThenRefused", {"failed", "refuse"}, 2},
};

TEST_P(RewardScreenTest, TheOfferEndsInNextWithTheCoinsItPays) {
  const VideoOfferCase& c = GetParam();
  OnPhone();
  StartGameScene(LevelName{LevelType::Reward, 1});
  Ref<Level> reward = level();
  PassToScreen();
  ASSERT_TRUE(levelDone());
  const int knocked = reward->NowPassLevelNum;
  EXPECT_EQ(knocked, pinsAtPass);
  EXPECT_EQ(Report()["passUI"], "WachVideo");
  EXPECT_EQ(gm()->PassLevelRewardCOIN, 2 * knocked);
  auto shown = [](const Ref<Button>& b) { return b && b->gameObject()->activeSelf(); };
  EXPECT_TRUE(shown(ui()->vedioBtn));
  EXPECT_TRUE(shown(ui()->noThanksBtn));
  EXPECT_FALSE(shown(ui()->nextLevelBtn)) << "Next waits for an answer to the offer";

  for (const std::string& answer : c.answers) {
    if (answer == "refuse") {
      PressLater("noThanksBtn", 5);
      Frames(7);
    } else {
      PressLater("vedioBtn", 5);
      Frames(7);
      HostMessages::Post("SDKManager", answer == "watched" ? "OnShowVideoSuccessed" : "OnShowVideoFailed", "1");
      Frames(1);
    }
    if (answer == "failed") {
      EXPECT_TRUE(shown(ui()->vedioBtn)) << "a failed video keeps the offer";
      EXPECT_FALSE(shown(ui()->nextLevelBtn));
    }
  }
  EXPECT_FALSE(shown(ui()->vedioBtn));
  EXPECT_FALSE(shown(ui()->noThanksBtn));
  ASSERT_TRUE(shown(ui()->nextLevelBtn));

  // Next after every flight has landed (the video's own flight starts later).
  Frames(90);
  PressLater("nextLevelBtn", 1);
  ASSERT_TRUE(RunUntil([] { return !levelDone(); }, 10));
  Frames(1);
  const auto r = Report();
  EXPECT_EQ(r["CoinNum"], c.coinFactor * knocked);
  EXPECT_EQ(r["TotalCount"], 2);
  EXPECT_EQ(r["RewardId"], 2);
  EXPECT_EQ(r["level"], "Level/Reward/1");
  EXPECT_EQ(r["levelX"], 50);
  EXPECT_FALSE(reward);
  EXPECT_EQ(LevelCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Offers, RewardScreenTest, ::testing::ValuesIn(kVideoOffers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pincut::play
