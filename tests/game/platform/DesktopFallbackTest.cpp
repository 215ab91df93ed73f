// Desktop play: no Java runtime at all, so the game runs on the fallbacks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/java/HostMessages.h"
#include "engine/java/JavaBackend.h"
#include "game/audio/VelaVibrator.h"
#include "game/platform/ADHelper.h"
#include "game/platform/SDKManager.h"

using namespace pincut;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class DesktopTest : public ::testing::Test {
 protected:
  // The platform, the Java backend, the bridge instance and the message queue are all
  // process-wide, so they are set again for each test. A null backend is what stands for having no
  // Java runtime.
  void SetUp() override {
    Application::platform = RuntimePlatform::Desktop;
    JavaRuntime::Install(nullptr);
    SDKManager::Instance = nullptr;
    HostMessages::Clear();
  }
  void TearDown() override { SDKManager::Instance = nullptr; }

  Scene scene;
};

TEST_F(DesktopTest, TheFacadeRunsOnTheFallbacks) {
  auto* bridge = scene.CreateObject("SDKManager")->AddComponent<SDKManager>();
  EXPECT_FALSE(bridge->currActivity);
  {
    // The capture lives in its own block so that it sees ShowBanner alone. The closing line comes
    // first because showing a banner begins by closing the one before it.
    LogCapture log;
    ADHelper::ShowBanner();
    EXPECT_THAT(log.Texts(LogChannel::Game), ElementsAre("关闭banner", "展示banner"));
  }
  EXPECT_TRUE(ADHelper::IsShowFeedback());
  EXPECT_TRUE(ADHelper::IsShowMoreGame());
  EXPECT_TRUE(ADHelper::IsShowPrivacyPolicy());
  EXPECT_TRUE(bridge->GetSwitch());
  EXPECT_EQ(ADHelper::IsShowMode(), "1");
  EXPECT_EQ(ADHelper::IsShowModeGame(), "11");
  EXPECT_EQ(ADHelper::IsShowModeGameName(), "5");
  EXPECT_EQ(ADHelper::GetAPKChannel(), "");
  // The bridge's own fallback for the configuration is an empty string, which the facade turns
  // into a JSON null, not into an empty object.
  EXPECT_TRUE(ADHelper::GetSDKConfig().is_null());
  EXPECT_NO_THROW(ADHelper::ShowFeedback());
  EXPECT_NO_THROW(bridge->CancelVirate());
}

// Nobody would ever answer: the request fails before ShowVideo returns, and
// the screens hear that there is no video (they show a toast).
TEST_F(DesktopTest, ARewardedVideoFailsAtOnce) {
  // The failures column is the count expected for the optional second handler. A reward-only row
  // has no such handler and so expects 0, while the onNoVideo notice is expected once in all four
  // rows.
  struct Row {
    const char* what;
    bool bridge;
    bool twoHandlers;
    int failures;
  };
  const Row kRows[] = {
      {"on the bridge, with a failure handler", true, true, 1},
      {"on the bridge, reward only", true, false, 0},
      {"no bridge, with a failure handler", false, true, 1},
      {"no bridge, reward only", false, false, 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    Scene local;
    SDKManager::Instance = nullptr;
    SDKManager* bridge = row.bridge ? local.CreateObject("SDKManager")->AddComponent<SDKManager>() : nullptr;
    int successes = 0, failures = 0, notices = 0;
    ADHelper::onNoVideo = [&] { ++notices; };
    LogCapture log;
    if (row.twoHandlers)
      ADHelper::ShowVideo([&] { ++successes; }, [&] { ++failures; });
    else
      ADHelper::ShowVideo([&] { ++successes; });
    EXPECT_EQ(failures, row.failures);
    EXPECT_EQ(notices, 1);
    // Nothing is left waiting that a late answer could still reward.
    if (bridge) {
      EXPECT_FALSE(bridge->ON_VIDEO_SUCCESSED);
      EXPECT_FALSE(bridge->ON_VIDEO_FAILED);
    }
    // Sixty ticks of 1/60 s make one second of game time, enough to show that no reward or second
    // failure turns up after the call has returned.
    for (int frame = 0; frame < 60; ++frame) local.Tick(1.0f / 60);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, row.failures);
    EXPECT_THAT(log.Texts(LogChannel::Game), ::testing::Not(::testing::Contains(::testing::HasSubstr("null"))));
    // The notice handler refers to a counter local to this row, so it has to be dropped before the
    // row ends, or a later call would write to a dead variable.
    ADHelper::onNoVideo = nullptr;
    SDKManager::Instance = nullptr;
  }
}

// The empty log shows that the facade stops before the bridge: with a bridge present, ShowBanner
// would have logged its two lines even without an activity.
TEST_F(DesktopTest, WithoutABridgeTheFacadeDoesNothingAndAnswersTheFallbacks) {
  LogCapture log;
  int successes = 0;
  ADHelper::ShowVideo([&] { ++successes; });
  ADHelper::ShowBanner();
  ADHelper::ShowInter();
  ADHelper::Vibrate(25);
  ADHelper::GameAnalytics(GameAnalyticsType::level_start_count, 7);
  EXPECT_TRUE(ADHelper::IsShowFeedback());
  EXPECT_EQ(ADHelper::IsShowMode(), "1");
  EXPECT_EQ(ADHelper::IsShowModeGame(), "11");
  EXPECT_EQ(ADHelper::IsShowModeGameName(), "5");
  EXPECT_EQ(ADHelper::GetAPKChannel(), "");
  EXPECT_THAT(log.lines(), IsEmpty());
  EXPECT_EQ(successes, 0);
}

TEST_F(DesktopTest, TheBackKeyOnlyLogsQuit) {
  scene.CreateObject("SDKManager")->AddComponent<SDKManager>();
  auto& input = scene.System<InputSystem>();
  // One frame runs first so that the bridge has started before the key arrives, and the capture
  // opens after it to leave out anything logged at start-up.
  scene.Tick(1.0f / 60);
  LogCapture log;
  input.Queue(RawInputEvent::KeyDown(KeyCode::Escape));
  scene.Tick(1.0f / 60);
  // The match is exact: on this platform the line is the bare "quit", where Android logs
  // "sdkmanager quit" and also calls the host.
  EXPECT_THAT(log.Texts(LogChannel::Game), ElementsAre("quit"));
}

TEST_F(DesktopTest, TheVibratorHasNoPluginAndDoesNothing) {
  auto* v = scene.CreateObject("VelaVibrator")->AddComponent<VelaVibrator>();
  EXPECT_FALSE(VelaVibrator::plugin);
  EXPECT_NO_THROW({
    v->VibrateCustom();
    v->VibrateForGivenDuration();
    v->StopVibrate();
  });
}

}  // namespace
