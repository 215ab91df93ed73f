#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/java/HostMessages.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/VelaVibrator.h"
#include "game/platform/ADHelper.h"
#include "game/platform/HostSim.h"
#include "game/platform/SDKManager.h"

using namespace pincut;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// `pincut --host-sim`: the game scene with its bridge, on the desktop stand-in.
class HostSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostMessages::Clear();
    SDKManager::Instance = nullptr;
    sim = HostSim::Install([this] { ++quits; });
    canvas = sim->screen().Attach(scene);
    bridge = scene.CreateObject("SDKManager")->AddComponent<SDKManager>();
  }
  void TearDown() override {
    JavaRuntime::Install(nullptr);
    Application::platform = RuntimePlatform::Desktop;
    SDKManager::Instance = nullptr;
    HostMessages::Clear();
  }

  // Names of the ads on show, in child order, which is the order ElementsAre checks. Hidden
  // objects and those already marked destroyed are left out, and so is the development notice,
  // which is no ad.
  std::vector<std::string> Overlays() const {
    std::vector<std::string> names;
    for (int i = 0; i < canvas->transform()->childCount(); ++i) {
      SceneObject* o = canvas->transform()->GetChild(i)->gameObject();
      if (o->activeSelf() && !o->IsDestroyed() && o->name != "Notice") names.push_back(o->name);
    }
    return names;
  }
  // Null when the overlay or its Close child is not there, so tests that press the result directly
  // need the overlay open.
  Button* CloseOf(const char* overlay) const {
    Transform* close = canvas->transform()->Find(std::string(overlay) + "/Close");
    return close ? close->gameObject()->GetComponent<Button>() : nullptr;
  }
  // Each frame is 1/60 s, so 30 frames make half a second.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Tick(1.0f / 60);
  }

  Scene scene;
  std::shared_ptr<HostSim> sim;
  SceneObject* canvas = nullptr;
  SDKManager* bridge = nullptr;
  int quits = 0;
};

TEST_F(HostSimTest, ThePhoneBridgeFindsTheStandInAndSaysItIsADevelopmentAid) {
  EXPECT_EQ(Application::platform, RuntimePlatform::Android);
  ASSERT_TRUE(bridge->currActivity);
  Transform* notice = canvas->transform()->Find("Notice/Label");
  ASSERT_NE(notice, nullptr);
  EXPECT_THAT(notice->gameObject()->GetComponent<Text>()->text, HasSubstr("development aid"));
  EXPECT_TRUE(canvas->dontDestroyOnLoad);
  EXPECT_EQ(ADHelper::IsShowMode(), "1");
  EXPECT_EQ(ADHelper::IsShowModeGame(), "11");
  EXPECT_EQ(ADHelper::IsShowModeGameName(), "5");
  EXPECT_TRUE(ADHelper::IsShowMoreGame());
  EXPECT_EQ(ADHelper::GetSDKConfig(), nlohmann::json::object());
  EXPECT_NO_THROW(ADHelper::ShowFeedback());
  EXPECT_NO_THROW(bridge->CancelVirate());
  EXPECT_THROW(bridge->currActivity.Call("noSuchHostMethod"), JavaError);
}

TEST_F(HostSimTest, ARewardedVideoWatchedToTheEndRewardsEvenWhilePaused) {
  // With game time stopped, the video can only finish if it counts unscaled time.
  scene.clock().timeScale = 0;
  LogCapture log;
  int successes = 0, failures = 0;
  ADHelper::ShowVideo([&] { ++successes; }, [&] { ++failures; });
  EXPECT_THAT(Overlays(), ElementsAre("RewardedVideo"));
  Frames(110);  // 1.83 s
  EXPECT_EQ(successes, 0);
  // Brings the total to 125 frames, 2.08 s, so the reward must fall between 1.83 s and 2.08 s.
  Frames(15);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(log.Contains(LogChannel::Game, "host-sim: rewarded video 1 watched"));
  EXPECT_THAT(Overlays(), IsEmpty());
  // A further 3.3 s would show a second reward from the same video.
  Frames(200);
  EXPECT_EQ(successes, 1);
}

TEST_F(HostSimTest, ClosingAVideoEarlyIsAFailure) {
  int successes = 0, failures = 0;
  ADHelper::ShowVideo([&] { ++successes; }, [&] { ++failures; });
  Frames(30);
  ASSERT_NE(CloseOf("RewardedVideo"), nullptr);
  LogCapture log;
  CloseOf("RewardedVideo")->Press();
  // Runs to 230 frames in all, well past the video's full length, so a reward still pending after
  // the close would be counted.
  Frames(200);
  EXPECT_TRUE(log.Contains(LogChannel::Game, "host-sim: rewarded video 1 closed early"));
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(failures, 1);
  EXPECT_THAT(Overlays(), IsEmpty());
}

TEST_F(HostSimTest, InterstitialsAndOneBannerAtATime) {
  ADHelper::ShowBanner();
  // The second request must not stack another overlay: the list below holds a single Banner.
  ADHelper::ShowBanner();
  Frames(1);
  EXPECT_THAT(Overlays(), ElementsAre("Banner"));
  ADHelper::ShowInter();
  EXPECT_THAT(Overlays(), ElementsAre("Banner", "Interstitial"));
  LogCapture log;
  CloseOf("Interstitial")->Press();
  Frames(1);
  EXPECT_TRUE(log.Contains(LogChannel::Game, "host-sim: interstitial 1 closed"));
  EXPECT_THAT(Overlays(), ElementsAre("Banner"));
  ADHelper::CloseBanner();
  Frames(1);
  EXPECT_THAT(Overlays(), IsEmpty());
  // Only the last three entries are compared, so earlier host calls do not matter. Arguments are
  // part of the recorded text.
  EXPECT_THAT(std::vector<std::string>(sim->calls().end() - 3, sim->calls().end()),
              ElementsAre("showBannerAd(\"BOTTOM\")", "showInterstitialAd(1)", "closeBannerAd()"));
}

// On a phone an interstitial or a rewarded video is an activity of its own:
// while one is open, no press reaches the game under it (its gear, its
// restart, its ad buttons that would stack a second ad).
TEST_F(HostSimTest, NoPressReachesTheGameWhileAnAdIsOpen) {
  SceneObject* game = scene.CreateObject("GameCanvas");
  game->AddComponent<pincut::Canvas>();
  auto* rt = scene.CreateObject("Everywhere", game->transform())->AddComponent<RectTransform>();
  // Anchors at 0 and 1 with no extra size stretch the button over its whole parent, so a tap that
  // gets past an ad lands on it wherever it falls.
  rt->anchorMin = vec2(0);
  rt->anchorMax = vec2(1);
  rt->size = vec2(0);
  rt->LayOutNow();
  rt->gameObject()->AddComponent<Image>();
  int presses = 0;
  rt->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++presses; });
  auto& input = scene.System<InputSystem>();
  // Press and release go in separate frames, so the game sees a whole tap.
  const auto tap = [&](vec2 at) {
    input.Queue(RawInputEvent::TouchEvent(0, TouchPhase::Began, at));
    Frames(1);
    input.Queue(RawInputEvent::TouchEvent(0, TouchPhase::Ended, at));
    Frames(1);
  };
  // Without this control tap, a button that never worked would pass the zero-press checks below.
  tap({270, 480});
  ASSERT_EQ(presses, 1) << "the game's button takes presses with no ad open";
  const struct {
    const char* overlay;
    std::function<void()> open;
  } ads[] = {{"Interstitial", [] { ADHelper::ShowInter2(); }},
             {"RewardedVideo", [] { ADHelper::ShowVideo([] {}); }}};
  for (const auto& ad : ads) {
    SCOPED_TRACE(ad.overlay);
    presses = 0;
    ad.open();
    Frames(1);
    // The centre and points near the edges, so an ad that blocks only its own middle would fail.
    for (vec2 at : {vec2(270, 480), vec2(20, 940), vec2(520, 20), vec2(20, 200)}) tap(at);
    EXPECT_EQ(presses, 0) << "a press went through the ad";
    ASSERT_TRUE(CloseOf(ad.overlay));
    // Pressed directly rather than by a tap, so closing does not depend on where the button is
    // laid out.
    CloseOf(ad.overlay)->Press();
    Frames(2);
    tap({270, 480});
    EXPECT_EQ(presses, 1) << "the game takes presses again once the ad is closed";
  }
}

TEST_F(HostSimTest, TheOverlaysSurviveASceneLoad) {
  int successes = 0;
  ADHelper::ShowVideo([&] { ++successes; });
  // The loaded scene adds nothing, so the reward can come only from the overlay carried across the
  // load; 130 frames, 2.17 s, is enough for the video to end.
  scene.Load([](Scene&) { return true; });
  Frames(130);
  EXPECT_EQ(successes, 1);
}

TEST_F(HostSimTest, TheBackKeyQuitsThroughTheStandIn) {
  auto& input = scene.System<InputSystem>();
  Frames(1);
  input.Queue(RawInputEvent::KeyDown(KeyCode::Escape));
  Frames(1);
  EXPECT_EQ(quits, 1);
}

TEST_F(HostSimTest, TheVibrationPluginIsThere) {
  auto* v = scene.CreateObject("VelaVibrator")->AddComponent<VelaVibrator>();
  ASSERT_TRUE(VelaVibrator::plugin);
  v->VibrateCustom();
  v->VibrateForGivenDuration();
  v->StopVibrate();
  EXPECT_THAT(std::vector<std::string>(sim->calls().end() - 3, sim->calls().end()),
              ElementsAre("CustomVibrate([0,5,10,5])", "VibrateForGivenDuration(10)", "StopVibrate()"));
  // The plugin is static and would otherwise outlive this test's runtime.
  VelaVibrator::plugin = JavaObject();
}

// Each event gets a frame of its own, so that every touch phase can be read before the next one
// replaces it.
TEST_F(HostSimTest, TheMouseActsAsFingerZero) {
  auto& input = scene.System<InputSystem>();
  sim->FeedMouse(input, RawInputEvent::MouseMove({5, 5}));  // hovering is no touch
  Frames(1);
  EXPECT_EQ(input.touchCount(), 0);
  sim->FeedMouse(input, RawInputEvent::MouseDown({10, 20}));
  Frames(1);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(input.GetMouseButtonDown(0)) << "the phone's primary pointer follows finger 0";
  sim->FeedMouse(input, RawInputEvent::MouseMove({30, 40}));
  Frames(1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).position, vec2(30, 40));
  sim->FeedMouse(input, RawInputEvent::MouseUp({30, 40}));
  Frames(1);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
}

}  // namespace
