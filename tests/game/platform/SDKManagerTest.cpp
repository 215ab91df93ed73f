#include <climits>
#include <functional>

#include "engine/input/InputSystem.h"
#include "tests/game/platform/HostFixture.h"

using namespace pincut;
using pincut::testing::HostTest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

std::string Text(bool b) { return b ? "true" : "false"; }

// One row of the bridge's operation table and what the stand-in host sees.
struct Operation {
  const char* name;
  std::function<std::string(SDKManager&)> run;  // the result as text ("" for none)
  std::vector<std::string> sees;                // host calls, in order
  std::string result;                           // with the stand-in's answers
  std::string fallback;
  std::vector<std::string> seesOffAndroid;  // with an activity, on another platform
  const char* failOn;                       // the host method made to throw
  // The failing call is itself recorded, and the steps after it are not: ShowBanner stops at
  // closeBannerAd() and never gets to showBannerAd.
  std::vector<std::string> seesWhenFailing;
  // True when the bridge catches the host's exception, logs it and returns the fallback; false
  // when the JavaError goes through to the caller.
  bool guarded = true;
  // Game log lines expected in all four table tests, whether or not the host is reached.
  std::vector<std::string> alwaysLogs = {};
};

// An operation with one host call that every platform makes.
Operation Plain(const char* name, std::function<std::string(SDKManager&)> run, const char* method, std::string call,
                std::string result = "", std::string fallback = "") {
  // The same single call fills all three lists: it is made on every platform, and it is still
  // recorded when it throws. The row stays guarded unless the caller changes it.
  return {name, std::move(run), {call}, std::move(result), std::move(fallback), {call}, method, {call}};
}

template <class F>
std::function<std::string(SDKManager&)> None(F f) {
  // Turns an operation without a result into one that gives "", so that all rows compare as text.
  // The callable is captured by value because the wrapper outlives this function.
  return [f](SDKManager& b) {
    f(b);
    return std::string();
  };
}

// Builds the table afresh on each call. Rows with an empty off-Android list are the Android-only
// ones. ShowVideo lies between: it consults GetSwitch first, so on Android isShowAdButton()
// precedes the request, while elsewhere the switch makes no host call and only
// showRewardVideoAd(7) remains.
std::vector<Operation> Operations() {
  std::vector<Operation> ops = {
      {"GetSwitch",
       [](SDKManager& b) { return Text(b.GetSwitch()); },
       {"isShowAdButton()"},
       "true",  // although the host says false
       "true",
       {},
       "isShowAdButton",
       {"isShowAdButton()"},
       true,
       {"GetSwitch"}},
      {"ShowVideo",
       None([](SDKManager& b) { b.ShowVideo("7", nullptr, nullptr); }),
       {"isShowAdButton()", "showRewardVideoAd(7)"},
       "",
       "",
       {"showRewardVideoAd(7)"},
       "showRewardVideoAd",
       {"isShowAdButton()", "showRewardVideoAd(7)"},
       true,
       {"GetSwitch"}},
      {"ShowPage",
       None([](SDKManager& b) { b.ShowPage(); }),
       {"showInterstitialAd(1)"},
       "",
       "",
       {},
       "showInterstitialAd",
       {"showInterstitialAd(1)"}},
      {"ShowPage2",
       None([](SDKManager& b) { b.ShowPage2(); }),
       {"showInterstitialAd(2)"},
       "",
       "",
       {},
       "showInterstitialAd",
       {"showInterstitialAd(2)"}},
      {"ShowBanner",
       None([](SDKManager& b) { b.ShowBanner(); }),
       {"closeBannerAd()", "showBannerAd(\"BOTTOM\")"},
       "",
       "",
       {},
       "closeBannerAd",
       {"closeBannerAd()"},
       true,
       {"展示banner"}},
      {"CloseBanner",
       None([](SDKManager& b) { b.CloseBanner(); }),
       {"closeBannerAd()"},
       "",
       "",
       {},
       "closeBannerAd",
       {"closeBannerAd()"},
       true,
       {"关闭banner"}},
      Plain("OnRenderMain", None([](SDKManager& b) { b.OnRenderMain(); }), "onRenderMain", "onRenderMain()"),
      Plain(
          "IsShowMode", [](SDKManager& b) { return b.IsShowMode(); }, "isShowMode", "isShowMode()", "2", "1"),
      Plain(
          "IsShowModeGame", [](SDKManager& b) { return b.IsShowModeGame(); }, "isShowModeGame", "isShowModeGame()", "3",
          "11"),
      Plain(
          "IsShowModeGameName", [](SDKManager& b) { return b.IsShowModeGameName(); }, "isShowModeGameName",
          "isShowModeGameName()", "6", "5"),
      Plain("ShowMoreGame", None([](SDKManager& b) { b.ShowMoreGame(); }), "showMoreGame", "showMoreGame()"),
      Plain(
          "IsShowMoreGame", [](SDKManager& b) { return Text(b.IsShowMoreGame()); }, "isShowMoreGame",
          "isShowMoreGame()", "false", "true"),
      Plain("ShowPrivacyPolicy", None([](SDKManager& b) { b.ShowPrivacyPolicy(); }), "showPrivacyPolicy",
            "showPrivacyPolicy()"),
      Plain(
          "IsShowPrivacyPolicy", [](SDKManager& b) { return Text(b.IsShowPrivacyPolicy()); }, "isShowPrivacyPolicy",
          "isShowPrivacyPolicy()", "false", "true"),
      Plain(
          "IsShowFeedback", [](SDKManager& b) { return Text(b.IsShowFeedback()); }, "isShowFeedback",
          "isShowFeedback()", "false", "true"),
      Plain("OnEventAnalytics", None([](SDKManager& b) { b.OnEventAnalytics("level_start_count", "0071"); }),
            "onEventAnalytics", "onEventAnalytics(\"level_start_count\",\"0071\")"),
      Plain("Vibrate", None([](SDKManager& b) { b.Vibrate(30); }), "vibrateShort", "vibrateShort(30)"),
      Plain("ShowFloatIconAd", None([](SDKManager& b) { b.ShowFloatIconAd(); }), "showFloatIconAd",
            "showFloatIconAd()"),
      Plain("CloseFloatIconAd", None([](SDKManager& b) { b.CloseFloatIconAd(); }), "closeFloatIconAd",
            "closeFloatIconAd()"),
      Plain(
          "GetSDKConfig", [](SDKManager& b) { return b.GetSDKConfig(); }, "getSDKConf", "getSDKConf()",
          "{\"interval\":30}", ""),
      Plain("ShowDefaultBannerAd", None([](SDKManager& b) { b.ShowDefaultBannerAd(); }), "showDefaultBannerAd",
            "showDefaultBannerAd()"),
      Plain("ShowNativeBannerAd", None([](SDKManager& b) { b.ShowNativeBannerAd(); }), "showNativeBannerAd",
            "showNativeBannerAd()"),
      Plain(
          "GetAPKChannel", [](SDKManager& b) { return b.GetAPKChannel(); }, "getApkChannel", "getApkChannel()", "vivo",
          ""),
  };
  Operation feedback =
      Plain("ShowFeedback", None([](SDKManager& b) { b.ShowFeedback(); }), "showFeedback", "showFeedback()");
  // Plain makes guarded rows, so this one is changed afterwards: a host failure in ShowFeedback is
  // expected to reach the caller.
  feedback.guarded = false;
  ops.push_back(feedback);
  // The failure is placed on the second host call, so both calls are recorded before the exception
  // comes out.
  ops.push_back({"CancelVirate",
                 None([](SDKManager& b) { b.CancelVirate(); }),
                 {"getSystemService(\"vibrator\")", "cancel()"},
                 "",
                 "",
                 {"getSystemService(\"vibrator\")", "cancel()"},
                 "cancel",
                 {"getSystemService(\"vibrator\")", "cancel()"},
                 false});
  return ops;
}

// Looks for each line anywhere in the capture, so other lines, such as a host failure, may stand
// beside it.
void ExpectLogs(const LogCapture& log, const Operation& op) {
  for (const std::string& line : op.alwaysLogs) EXPECT_TRUE(log.Contains(LogChannel::Game, line)) << line;
}

TEST_F(HostTest, EveryOperationCallsTheHostAsListed) {
  ASSERT_TRUE(bridge->currActivity);
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.name);
    // Drops whatever was recorded before this row, including calls from the bridge's creation
    // ahead of the first one.
    HostCalls();
    LogCapture log;
    EXPECT_EQ(op.run(*bridge), op.result);
    EXPECT_THAT(HostCalls(), ElementsAreArray(op.sees));
    ExpectLogs(log, op);
  }
}

TEST_F(HostTest, AFailingHostGivesTheFallbackOrReachesTheCaller) {
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.name);
    calls.CallStatic("reset");
    // Makes the row's chosen host method throw with a text that the test can then find, either in
    // the log or in the exception.
    calls.CallStatic("fail", op.failOn, "host broke");
    LogCapture log;
    if (op.guarded) {
      EXPECT_EQ(op.run(*bridge), op.fallback);
      EXPECT_TRUE(log.Contains(LogChannel::Game, "host broke"));
    } else {
      // An unguarded operation must throw: a normal return is reported as a failure, and only
      // JavaError is caught, so an exception of another type would fail the test by escaping.
      try {
        op.run(*bridge);
        ADD_FAILURE() << "the host's failure was swallowed";
      } catch (const JavaError& e) {
        EXPECT_THAT(e.what(), HasSubstr("host broke"));
      }
    }
    EXPECT_THAT(HostCalls(), ElementsAreArray(op.seesWhenFailing));
    ExpectLogs(log, op);
  }
  calls.CallStatic("reset");
}

TEST_F(HostTest, WithoutAnActivityEveryOperationFallsBackAndTheUnguardedDoNothing) {
  host.CallStatic("uninstall");
  // The fixture's bridge already holds its activity, so a new one is needed. Without clearing the
  // instance first, the new bridge would count as a duplicate and be removed.
  SDKManager::Instance = nullptr;
  auto* orphan = scene->CreateObject("SDKManager")->AddComponent<SDKManager>();
  ASSERT_EQ(SDKManager::Instance.get(), orphan);
  EXPECT_FALSE(orphan->currActivity);
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.name);
    LogCapture log;
    std::string result;
    // This covers the unguarded rows too: with no activity there is no host call that could throw,
    // so they return quietly.
    EXPECT_NO_THROW(result = op.run(*orphan));
    EXPECT_EQ(result, op.fallback);
    EXPECT_THAT(HostCalls(), IsEmpty());
    ExpectLogs(log, op);
  }
}

TEST_F(HostTest, OffAndroidOnlyTheAndroidOnlyHostCallsStop) {
  // An activity obtained on Android, then another platform: only the rows
  // marked Android only keep away from the host.
  ASSERT_TRUE(bridge->currActivity);
  for (RuntimePlatform platform :
       {RuntimePlatform::Desktop, RuntimePlatform::IPhonePlayer, RuntimePlatform::WindowsEditor}) {
    // The bridge keeps the activity it got on Android, so the platform value alone decides here.
    // Results stay those of the working host, because the rows that return a host answer still ask
    // for it; GetSwitch gives true without asking.
    Application::platform = platform;
    for (const Operation& op : Operations()) {
      SCOPED_TRACE(op.name);
      HostCalls();
      LogCapture log;
      EXPECT_EQ(op.run(*bridge), op.result);
      EXPECT_THAT(HostCalls(), ElementsAreArray(op.seesOffAndroid));
      ExpectLogs(log, op);
    }
  }
}

TEST_F(HostTest, OffAndroidTheActivityIsNeverLookedUp) {
  // The lookup happens while the component is created, so the platform has to change before
  // AddComponent. The fixture's own bridge would not do, having been made on Android.
  Application::platform = RuntimePlatform::Desktop;
  SDKManager::Instance = nullptr;
  auto* desktop = scene->CreateObject("SDKManager")->AddComponent<SDKManager>();
  EXPECT_FALSE(desktop->playerClass);
  EXPECT_FALSE(desktop->currActivity);
}

TEST_F(HostTest, VibrateSendsTheLowThirtyTwoBitsAsASignedInt) {
  // Only bits 0 to 31 survive. 2^32 + 7 loses its upper bit and becomes 7, 0xFFFFFFFF reads as -1,
  // 0x80000000 has just the sign bit and becomes INT_MIN, and LLONG_MIN has only bit 63 set, so 0
  // is left.
  const std::pair<int64_t, int32_t> cases[] = {
      {30, 30}, {(int64_t(1) << 32) + 7, 7}, {0xFFFFFFFFLL, -1}, {-1, -1}, {0x80000000LL, INT_MIN}, {LLONG_MIN, 0},
  };
  HostCalls();
  for (auto [milliseconds, sent] : cases) {
    bridge->Vibrate(milliseconds);
    EXPECT_THAT(HostCalls(), ElementsAre("vibrateShort(" + std::to_string(sent) + ")")) << milliseconds;
  }
}

TEST_F(HostTest, AVideoIdMustBeADecimal32BitInteger) {
  const std::pair<const char*, const char*> valid[] = {{"-3", "showRewardVideoAd(-3)"},
                                                       {"2147483647", "showRewardVideoAd(2147483647)"}};
  for (auto [id, call] : valid) {
    HostCalls();
    bridge->ShowVideo(id, nullptr, nullptr);
    EXPECT_THAT(HostCalls(), ElementsAre("isShowAdButton()", call));
  }
  // The valid requests above are answered from the host's threads. Waiting before the clear makes
  // sure those answers are already queued and get dropped, so they cannot be delivered during the
  // cases below.
  host.CallStatic("awaitPosts");
  HostMessages::Clear();

  // The rejected ids include 2147483648, one above the largest 32-bit value, and text that a
  // lenient parser would accept in part, such as "1.5", "1 " and "0x10".
  for (const char* id : {"abc", "", "1.5", "2147483648", " 1", "1 ", "0x10"}) {
    SCOPED_TRACE(id);
    int successes = 0, failures = 0;
    HostCalls();
    LogCapture log;
    EXPECT_FALSE(bridge->ShowVideo(
        id, [&] { ++successes; }, [&] { ++failures; }));
    // The switch is consulted before the id is parsed, so that one call is still seen.
    EXPECT_THAT(HostCalls(), ElementsAre("isShowAdButton()")) << "asked for a video";
    EXPECT_TRUE(log.Contains(LogChannel::Game, "ad id"));
    // No host was asked, so none will answer: the request fails at once and
    // a later answer finds nothing to reward.
    EXPECT_EQ(failures, 1);
    HostMessages::Post("SDKManager", "OnShowVideoSuccessed", "1");
    Frame();
    EXPECT_EQ(successes, 0);
  }
}

TEST_F(HostTest, TheHostsAnswerRunsTheMatchingHandlerOnTheMainThreadOnce) {
  struct Case {
    const char* outcome;
    int successes, failures;
  };
  for (const Case& c : {Case{"OnShowVideoSuccessed", 1, 0}, Case{"OnShowVideoFailed", 0, 1}}) {
    SCOPED_TRACE(c.outcome);
    host.CallStatic("videoOutcome", c.outcome);
    int successes = 0, failures = 0;
    bridge->ShowVideo(
        "1", [&] { ++successes; }, [&] { ++failures; });
    host.CallStatic("awaitPosts");
    // The answer is already queued at this point, yet neither handler has run: delivery waits for
    // the scene's tick, which keeps the handlers on the main thread.
    EXPECT_EQ(successes + failures, 0) << "ran before the frame";
    Frame();
    EXPECT_EQ(successes, c.successes);
    EXPECT_EQ(failures, c.failures);
    // Either outcome empties both slots, not just the one that ran, so a contradicting second
    // answer has no handler left to call.
    EXPECT_FALSE(bridge->ON_VIDEO_SUCCESSED);
    EXPECT_FALSE(bridge->ON_VIDEO_FAILED);
    // A second answer finds nothing pending.
    HostMessages::Post("SDKManager", c.outcome, "1");
    Frame();
    EXPECT_EQ(successes, c.successes);
    EXPECT_EQ(failures, c.failures);
  }
}

// An answer is not matched to the request that caused it. The first one delivered runs whatever
// handler is in the slot, here the second request's, and after that the slots are empty.
TEST_F(HostTest, ANewRequestReplacesTheHandlersOfAnUnansweredOne) {
  int first = 0, second = 0;
  bridge->ShowVideo(
      "1", [&] { ++first; }, [&] { ++first; });
  bridge->ShowVideo(
      "1", [&] { ++second; }, nullptr);
  // The host answers both requests; the second answer finds the slots empty.
  Frame();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(HostTest, ARequestMadeInsideAHandlerIsClearedWhenItReturns) {
  int nested = 0;
  bridge->ShowVideo(
      "1",
      [&] {
        bridge->ShowVideo(
            "2", [&] { ++nested; }, [&] { ++nested; });
      },
      nullptr);
  // Changed only after the outer request is out, so that one still succeeds, while the nested
  // request made during the frame is answered with a failure.
  host.CallStatic("videoOutcome", "OnShowVideoFailed");
  Frame();  // runs the outer success; the nested request's answer (failed) arrives next
  EXPECT_FALSE(bridge->ON_VIDEO_SUCCESSED);
  EXPECT_FALSE(bridge->ON_VIDEO_FAILED);
  // This frame delivers the nested answer. The slots were cleared when the outer handler returned,
  // taking the nested handlers with them, so nested stays 0.
  Frame();
  EXPECT_EQ(nested, 0);
}

TEST_F(HostTest, AnAnswerWithNothingPendingDoesNothing) {
  LogCapture log;
  HostMessages::Post("SDKManager", "OnShowVideoSuccessed", "1");
  HostMessages::Post("SDKManager", "OnShowVideoFailed", "1");
  Frame();
  // A message without a handler is an ordinary case: the empty slot is passed over and nothing
  // reaches the error log.
  EXPECT_THAT(log.Texts(LogChannel::Error), IsEmpty());
  EXPECT_FALSE(bridge->ON_VIDEO_SUCCESSED);
}

TEST_F(HostTest, AHandlerThatThrowsStillEmptiesTheSlots) {
  int later = 0;
  bridge->ShowVideo(
      "1", [] { throw std::runtime_error("reward screen broke"); }, nullptr);
  LogCapture log;
  // The exception does not leave the frame; it ends up in the error log, and the slots must be
  // emptied all the same.
  Frame();
  EXPECT_TRUE(log.Contains(LogChannel::Error, "reward screen broke"));
  EXPECT_FALSE(bridge->ON_VIDEO_SUCCESSED);
  // Filling a slot by hand and posting again shows that the bridge still receives messages after a
  // handler has thrown.
  bridge->ON_VIDEO_FAILED = [&](const std::string&) { ++later; };
  HostMessages::Post("SDKManager", "OnShowVideoFailed", "1");
  Frame();
  EXPECT_EQ(later, 1);
}

TEST_F(HostTest, CancelVirateWithoutAVibratorServiceRaisesToItsCaller) {
  // The host now answers with no service object, so the bridge fails before cancel() is reached.
  // This differs from having no activity, where the operation does nothing.
  host.CallStatic("answer", "getSystemService", "none");
  HostCalls();
  LogCapture log;
  EXPECT_THROW(bridge->CancelVirate(), JavaError) << "a host failure here is the caller's to see";
  EXPECT_THAT(HostCalls(), ElementsAre("getSystemService(\"vibrator\")"));
  EXPECT_FALSE(log.Contains(LogChannel::Game, "cancel")) << "swallowed as a guarded call";
}

// Message names must match in full: OnShowVideoSuccessedLater begins with a valid name but is
// refused, and the pending handler does not run. Each refused message leaves one error, in posting
// order, while the accepted callback message only logs its text.
TEST_F(HostTest, OnlyTheDeclaredMessagesReachTheBridge) {
  LogCapture log;
  bool ran = false;
  bridge->ON_VIDEO_SUCCESSED = [&](const std::string&) { ran = true; };
  HostMessages::Post("SDKManager", "callback", "{\"ok\":1}");
  HostMessages::Post("SDKManager", "OnShowVideoSuccessedLater", "1");
  HostMessages::Post("SDKManager", "InitSDK", "");
  Frame();
  EXPECT_TRUE(log.Contains(LogChannel::Game, "result string = {\"ok\":1}....."));
  const auto errors = log.Texts(LogChannel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], HasSubstr("OnShowVideoSuccessedLater"));
  EXPECT_THAT(errors[1], HasSubstr("InitSDK"));
  EXPECT_FALSE(ran);
}

TEST_F(HostTest, ALaterBridgeGoesAndTheFirstSurvivesSceneLoadsWithItsActivity) {
  const JavaObject activity = bridge->currActivity;
  ASSERT_TRUE(activity);
  // These references turn false once their object is destroyed, so they can be tested after the
  // frame where a raw pointer would dangle.
  Ref<SDKManager> first(bridge);
  Ref<SDKManager> second, third;
  // The start scene loaded again: a fresh bridge on a fresh object.
  scene->Load([&](Scene& s) {
    second = s.CreateObject("SDKManager")->AddComponent<SDKManager>();
    return true;
  });
  // And two in one scene.
  third = scene->CreateObject("SDKManager")->AddComponent<SDKManager>();
  ASSERT_TRUE(second);
  // A duplicate is switched off during its own creation but destroyed only by the next frame, so
  // the checks before and after Frame look at two separate stages.
  EXPECT_FALSE(second->gameObject()->activeSelf()) << "still in play after its creation";
  EXPECT_FALSE(second->currActivity);
  Frame();
  EXPECT_FALSE(second);
  EXPECT_FALSE(third);
  ASSERT_TRUE(first);
  EXPECT_EQ(SDKManager::Instance.get(), first.get());
  EXPECT_TRUE(first->gameObject()->dontDestroyOnLoad);
  // Comparing the peers shows that it is the same Java object, not one looked up again after the
  // load.
  EXPECT_EQ(first->currActivity.peer(), activity.peer());
  // Messages still find the survivor.
  int successes = 0;
  // The duplicates were on objects with the same name, and messages are addressed by that name, so
  // a request answered here proves that delivery reaches the surviving bridge.
  first->ShowVideo(
      "1", [&] { ++successes; }, nullptr);
  HostCalls();
  Frame();
  EXPECT_EQ(successes, 1);
}

TEST_F(HostTest, GetInstanceMakesABridgeOutsideAnySceneOnlyWhenThereIsNone) {
  EXPECT_EQ(SDKManager::getInstance(), bridge);
  // Only the static reference is cleared. The fixture's bridge lives on in the scene, which is why
  // the new one is compared with it.
  SDKManager::Instance = nullptr;
  SDKManager* detached = SDKManager::getInstance();
  ASSERT_NE(detached, nullptr);
  EXPECT_NE(detached, bridge);
  EXPECT_EQ(detached->gameObject(), nullptr);
  EXPECT_FALSE(detached->currActivity) << "it never starts up";
  EXPECT_EQ(SDKManager::getInstance(), detached);
  // The detached bridge belongs to no object in the scene, so destroying the scene must leave it
  // alive and still giving its fallback answers without asking the host.
  scene.reset();
  EXPECT_EQ(SDKManager::Instance.get(), detached) << "lost with the scene";
  EXPECT_EQ(detached->IsShowMode(), "1");
  EXPECT_THAT(HostCalls(), IsEmpty());
}

// The editor takes the Android path here, although the operation table treats it as another
// platform. The remaining two platforms log only a plain "quit" and leave the host alone.
TEST_F(HostTest, TheBackKeyQuitsThroughTheHostOnlyOnAndroidAndTheEditor) {
  struct Case {
    RuntimePlatform platform;
    const char* line;
    std::vector<std::string> sees;
  };
  const Case cases[] = {
      {RuntimePlatform::Android, "sdkmanager quit", {"quit()"}},
      {RuntimePlatform::WindowsEditor, "sdkmanager quit", {"quit()"}},
      {RuntimePlatform::Desktop, "quit", {}},
      {RuntimePlatform::IPhonePlayer, "quit", {}},
  };
  auto& input = scene->System<InputSystem>();
  Frame();  // the bridge's Start
  for (const Case& c : cases) {
    Application::platform = c.platform;
    HostCalls();
    LogCapture log;
    input.Queue(RawInputEvent::KeyDown(KeyCode::Escape));
    Frame();
    EXPECT_THAT(log.Texts(LogChannel::Game), ElementsAre(c.line)) << int(c.platform);
    EXPECT_THAT(HostCalls(), ElementsAreArray(c.sees)) << int(c.platform);
    // The key is released and a frame is run so that the next platform's Escape counts as a new
    // press and not as a key still held.
    input.Queue(RawInputEvent::KeyUp(KeyCode::Escape));
    Frame();
  }
}

}  // namespace
