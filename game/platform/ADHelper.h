#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/routine/Routine.h"

namespace pincut {

// The kinds of analytics events; the names travel as texts, so they are
// spelled as the analytics side expects.
enum class GameAnalyticsType : int32_t {
  level_start_count = 1,
  level_pass_count = 2,
  level_over_count = 3,
  level_revive1_count = 4,
  level_revive2_count = 5,
  A01 = 6,
  A02 = 7,
  A03 = 8,
  A04 = 9,
  A05 = 10,
  A06 = 11,
  A07 = 12,
  A08 = 13,
  A09 = 14,
  A10 = 15,
  A11 = 16,
  A12 = 17,
};

// The name of a kind ("level_pass_count", "A05"); empty for a value outside the list.
const char* GameAnalyticsTypeName(GameAnalyticsType type);

// What the screens call for ads, analytics, vibration and host switches. Each
// call goes to the live bridge (SDKManager::Instance) with the game's fixed
// arguments; without a bridge it does nothing and queries answer the bridge's
// fallbacks. A reward handler runs at most once, and only when the host
// reports a watched video; with no host to ask, the video fails at once.
class ADHelper {
 public:
  using Action = std::function<void()>;

  ADHelper() = delete;

  // When false, Vibrate sends nothing.
  static inline bool VibrateEnabled = true;
  // Runs after the failure handler when a rewarded video cannot be shown at
  // all (no host to ask), so the screens can tell the player.
  static inline Action onNoVideo;

  static void ShowVideo(Action success);
  static void ShowVideo(Action success, Action fail);
  static void ShowBanner();
  static void CloseBanner();
  static void ShowInter();
  static void ShowInter2();
  // Routines for the caller to start: wait `time` milliseconds of real time
  // (the game's time scale does not matter), then show the interstitial.
  static Routine ShowInter(float time);
  static Routine ShowInter2(float time);
  static void Vibrate(int64_t milliseconds);
  static void EventAnalytics(const std::string& key, const std::string& value);
  static void GameAnalytics(GameAnalyticsType gameAnalyticsType, int32_t level);
  static bool IsShowFeedback();
  static void ShowFeedback();
  static void ShowFloatIcon();
  static void CloseFloatIcon();
  static void ShowDefaultBannerAd();
  static void ShowNativeBannerAd();
  // The host's configuration text as a JSON document (null for an empty
  // text). A text that is not JSON raises nlohmann::json::parse_error.
  static nlohmann::json GetSDKConfig();
  static std::string GetAPKChannel();
  static void OnRenderMain();
  static std::string IsShowMode();
  static std::string IsShowModeGame();
  static std::string IsShowModeGameName();
  static bool IsShowPrivacyPolicy();
  static void ShowPrivacyPolicy();
  static void ShowMoreGame();
  static bool IsShowMoreGame();

  // The analytics value of a level event: the level with leading zeros up to
  // three digits, then the kind's number ("0071" for level 7, kind 1).
  static std::string LevelEventValue(GameAnalyticsType gameAnalyticsType, int32_t level);
};

}  // namespace pincut
