/*
 * Checks the ad, analytics and vibration calls of ADHelper by the host calls they lead to,
 * compared as text such as showInterstitialAd(1). HostCalls() returns the calls made since it was
 * last read, so tests also call it just to empty the list before a step. Where the host has to
 * answer, a test first sets the answer or the video outcome through host.CallStatic and then looks
 * at the returned value or at which handler ran.
 */
#include <nlohmann/json.hpp>

#include "game/platform/ADHelper.h"
#include "tests/game/platform/HostFixture.h"

using namespace pincut;
using pincut::testing::HostTest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

TEST_F(HostTest, TheFacadeForwardsWithTheGamesFixedArguments) {
  // The calls in sees are the complete, ordered list a facade method may send, and result is its
  // return value as text.
  struct Case {
    const char* name;
    std::function<std::string()> run;
    std::vector<std::string> sees;
    std::string result = "";
  };
  // Gives void methods the same shape as those that return text. It takes a plain function
  // pointer, so a lambda passed in must not capture anything, and for ShowInter the pointer type
  // picks the overload without a delay.
  const auto none = [](void (*f)()) {
    return [f] {
      f();
      return std::string();
    };
  };
  const auto text = [](bool b) { return std::string(b ? "true" : "false"); };
  // Order counts in the second column: ShowBanner closes twice before it shows, and ShowVideo asks
  // about the ad button first. The last column is what the host answers when a test has set
  // nothing.
  const Case cases[] = {
      {"ShowBanner", none(ADHelper::ShowBanner), {"closeBannerAd()", "closeBannerAd()", "showBannerAd(\"BOTTOM\")"}},
      {"CloseBanner", none(ADHelper::CloseBanner), {"closeBannerAd()"}},
      {"ShowInter", none(ADHelper::ShowInter), {"showInterstitialAd(1)"}},
      {"ShowInter2", none(ADHelper::ShowInter2), {"showInterstitialAd(2)"}},
      {"ShowVideo", none([] { ADHelper::ShowVideo(nullptr); }), {"isShowAdButton()", "showRewardVideoAd(1)"}},
      {"Vibrate", none([] { ADHelper::Vibrate(25); }), {"vibrateShort(25)"}},
      {"EventAnalytics", none([] { ADHelper::EventAnalytics("k", "v"); }), {"onEventAnalytics(\"k\",\"v\")"}},
      {"IsShowFeedback", [&] { return text(ADHelper::IsShowFeedback()); }, {"isShowFeedback()"}, "false"},
      {"ShowFeedback", none(ADHelper::ShowFeedback), {"showFeedback()"}},
      {"ShowFloatIcon", none(ADHelper::ShowFloatIcon), {"showFloatIconAd()"}},
      {"CloseFloatIcon", none(ADHelper::CloseFloatIcon), {"closeFloatIconAd()"}},
      {"ShowDefaultBannerAd", none(ADHelper::ShowDefaultBannerAd), {"closeBannerAd()", "showDefaultBannerAd()"}},
      {"ShowNativeBannerAd", none(ADHelper::ShowNativeBannerAd), {"closeBannerAd()", "showNativeBannerAd()"}},
      {"GetSDKConfig", [] { return ADHelper::GetSDKConfig().dump(); }, {"getSDKConf()"}, "{\"interval\":30}"},
      {"GetAPKChannel", ADHelper::GetAPKChannel, {"getApkChannel()"}, "vivo"},
      {"OnRenderMain", none(ADHelper::OnRenderMain), {"onRenderMain()"}},
      {"IsShowMode", ADHelper::IsShowMode, {"isShowMode()"}, "2"},
      {"IsShowModeGame", ADHelper::IsShowModeGame, {"isShowModeGame()"}, "3"},
      {"IsShowModeGameName", ADHelper::IsShowModeGameName, {"isShowModeGameName()"}, "6"},
      {"IsShowPrivacyPolicy",
       [&] { return text(ADHelper::IsShowPrivacyPolicy()); },
       {"isShowPrivacyPolicy()"},
       "false"},
      {"ShowPrivacyPolicy", none(ADHelper::ShowPrivacyPolicy), {"showPrivacyPolicy()"}},
      {"ShowMoreGame", none(ADHelper::ShowMoreGame), {"showMoreGame()"}},
      {"IsShowMoreGame", [&] { return text(ADHelper::IsShowMoreGame()); }, {"isShowMoreGame()"}, "false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops calls left over from set-up or the previous case.
    HostCalls();
    EXPECT_EQ(c.run(), c.result);
    EXPECT_THAT(HostCalls(), ElementsAreArray(c.sees));
  }
}

TEST_F(HostTest, VibrateSendsNothingWhileDisabled) {
  // The flag belongs to ADHelper and outlives this test, so it has to be true again at the end.
  // The second half of the test sees to that.
  ADHelper::VibrateEnabled = false;
  HostCalls();
  ADHelper::Vibrate(25);
  EXPECT_THAT(HostCalls(), IsEmpty());
  ADHelper::VibrateEnabled = true;
  ADHelper::Vibrate(25);
  EXPECT_THAT(HostCalls(), ElementsAre("vibrateShort(25)"));
}

TEST_F(HostTest, AnalyticsKeysAndValues) {
  struct Case {
    GameAnalyticsType type;
    int32_t level;
    const char* key;
    const char* value;
  };
  // Level events send the level padded to three digits, followed by a digit for the type: 7 at a
  // start gives 007 and 1, 42 at a pass gives 042 and 2, and 1000 keeps its four digits and
  // becomes 10001. The A types share the key node_count and send their own name, whatever the
  // level.
  const Case cases[] = {
      {GameAnalyticsType::level_start_count, 7, "level_start_count", "0071"},
      {GameAnalyticsType::level_pass_count, 42, "level_pass_count", "0422"},
      {GameAnalyticsType::level_over_count, 130, "level_over_count", "1303"},
      {GameAnalyticsType::A03, 5, "node_count", "A03"},
      {GameAnalyticsType::A01, 0, "node_count", "A01"},
      {GameAnalyticsType::A12, 1000, "node_count", "A12"},
      {GameAnalyticsType::level_revive1_count, 0, "level_revive1_count", "0004"},
      {GameAnalyticsType::level_revive2_count, 9, "level_revive2_count", "0095"},
      {GameAnalyticsType::level_start_count, 10, "level_start_count", "0101"},
      {GameAnalyticsType::level_start_count, 99, "level_start_count", "0991"},
      {GameAnalyticsType::level_start_count, 100, "level_start_count", "1001"},
      {GameAnalyticsType::level_start_count, 1000, "level_start_count", "10001"},  // never cut to three digits
  };
  for (const Case& c : cases) {
    HostCalls();
    ADHelper::GameAnalytics(c.type, c.level);
    EXPECT_THAT(HostCalls(),
                ElementsAre("onEventAnalytics(\"" + std::string(c.key) + "\",\"" + std::string(c.value) + "\")"))
        << c.key << " " << c.level;
  }
}

TEST_F(HostTest, ARewardRunsOnlyOnASuccessAndAMissingHandlerIsHarmless) {
  struct Case {
    const char* outcome;
    bool withSuccess, withFail;
    int successes, failures;
    bool twoHandlerForm = false;  // ShowVideo(success, fail) even when fail is null
  };
  const Case cases[] = {
      {"OnShowVideoSuccessed", false, false, 0, 0},  // ShowVideo(null)
      {"OnShowVideoSuccessed", true, false, 1, 0},   // the one-handler form
      {"OnShowVideoFailed", true, false, 0, 0},     {"OnShowVideoFailed", true, true, 0, 1},
      {"OnShowVideoFailed", false, true, 0, 1},  // ShowVideo(null, fail)
      {"OnShowVideoSuccessed", true, true, 1, 0},
      {"OnShowVideoFailed", true, false, 0, 0, true},  // ShowVideo(success, null)
      {"OnShowVideoSuccessed", true, false, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.outcome) + (c.withSuccess ? " +success" : "") + (c.withFail ? " +fail" : "") +
                 (c.twoHandlerForm ? " (two-handler form)" : ""));
    // The outcome must be chosen before ShowVideo asks for the video.
    host.CallStatic("videoOutcome", c.outcome);
    int successes = 0, failures = 0;
    // The handlers hold the counters by reference, so the outcome has to arrive within this pass
    // of the loop, while the counters still exist.
    ADHelper::Action success = c.withSuccess ? ADHelper::Action([&] { ++successes; }) : nullptr;
    ADHelper::Action fail = c.withFail ? ADHelper::Action([&] { ++failures; }) : nullptr;
    // The two forms are separate overloads. A case with a null fail handler goes through the
    // second one only if twoHandlerForm asks for it.
    if (c.withFail || c.twoHandlerForm)
      ADHelper::ShowVideo(success, fail);
    else
      ADHelper::ShowVideo(success);
    LogCapture log;
    Frame();
    EXPECT_EQ(successes, c.successes);
    EXPECT_EQ(failures, c.failures);
    // An outcome without a matching handler has to pass silently, not as a logged error.
    EXPECT_THAT(log.Texts(LogChannel::Error), IsEmpty());
  }
}

TEST_F(HostTest, ShowInterWaitsRealTimeEvenWhenTheGameIsPaused) {
  struct Case {
    // This pointer type picks the overloads that take a delay and return a routine.
    Routine (*routine)(float);
    const char* call;
  };
  for (const Case& c :
       {Case{ADHelper::ShowInter, "showInterstitialAd(1)"}, Case{ADHelper::ShowInter2, "showInterstitialAd(2)"}}) {
    SCOPED_TRACE(c.call);
    // Game time stands still at scale 0, so a wait counted in game time would never end.
    scene->clock().timeScale = 0;
    HostCalls();
    bridge->StartRoutine(c.routine(500));
    // The routine is given 500, which is half a second. After 29 ticks of 1/60 s it still has to
    // be waiting.
    for (int frame = 0; frame < 29; ++frame) scene->Tick(1.0f / 60);  // 0.483 s
    EXPECT_THAT(HostCalls(), IsEmpty());
    scene->Tick(1.0f / 60);
    // Tick 30 lands on 0.5 s and could fall on either side through rounding. Tick 31 is clearly
    // past it.
    scene->Tick(1.0f / 60);  // 0.517 s
    EXPECT_THAT(HostCalls(), ElementsAre(c.call));
    for (int frame = 0; frame < 60; ++frame) scene->Tick(1.0f / 60);
    EXPECT_THAT(HostCalls(), IsEmpty()) << "shown twice";
  }
}

TEST_F(HostTest, TheConfigurationTextIsParsedAsJson) {
  // The nested list and the non-ASCII name show that the text comes through the host and the
  // parser unchanged.
  host.CallStatic("answer", "getSDKConf", "{\"ads\":[1,2],\"name\":\"展示\"}");
  const nlohmann::json config = ADHelper::GetSDKConfig();
  EXPECT_EQ(config["ads"][1], 2);
  EXPECT_EQ(config["name"], "展示");
  host.CallStatic("answer", "getSDKConf", "");
  EXPECT_TRUE(ADHelper::GetSDKConfig().is_null());
  host.CallStatic("answer", "getSDKConf", "{not json");
  // Malformed text is not swallowed: the parse error reaches the caller, who has to be ready for
  // it.
  EXPECT_THROW(ADHelper::GetSDKConfig(), nlohmann::json::parse_error);
}

}  // namespace
