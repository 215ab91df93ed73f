/*
 * Forwards requests for ads, analytics, vibration and host switches to the current SDKManager. The
 * bridge is looked up afresh on each call, so no pointer to it is kept here, and queries have a
 * fixed answer ready for when there is none. The rewarded video path also tells the caller and
 * onNoVideo about a failure. The delayed interstitials are coroutines that look for the bridge
 * only once their wait is over.
 */
#include "game/platform/ADHelper.h"

#include <iterator>

#include <nlohmann/json.hpp>

#include "game/platform/SDKManager.h"

namespace pincut {
namespace {

SDKManager* Bridge() { return SDKManager::Instance.get(); }

// The failure handler of one-handler requests: one for every call, made on first use.
const SDKManager::Action& IgnoreFailure() {
  static const SDKManager::Action ignore = [] {};
  return ignore;
}

// Calling an empty std::function throws, so the check is put inside the wrapper and the bridge can
// run the result even when the caller passed no action.
SDKManager::Action RunIfSet(ADHelper::Action action) {
  return [action = std::move(action)] {
    if (action) action();
  };
}

}  // namespace

const char* GameAnalyticsTypeName(GameAnalyticsType type) {
  static const char* const names[] = {"level_start_count",
                                      "level_pass_count",
                                      "level_over_count",
                                      "level_revive1_count",
                                      "level_revive2_count",
                                      "A01",
                                      "A02",
                                      "A03",
                                      "A04",
                                      "A05",
                                      "A06",
                                      "A07",
                                      "A08",
                                      "A09",
                                      "A10",
                                      "A11",
                                      "A12"};
  // Kinds count from 1 and the table from 0, so the names must stay in the order of the enum: A01
  // is 6 and reads names[5], while 0 and 18 fall outside and give the empty text.
  const auto value = static_cast<int32_t>(type);
  if (value < 1 || value > int32_t(std::size(names))) return "";
  return names[value - 1];
}

void ADHelper::ShowVideo(Action success) { ShowVideo(std::move(success), nullptr); }

void ADHelper::ShowVideo(Action success, Action fail) {
  SDKManager* b = Bridge();
  if (b) {
    // A true answer ends the work here. After a false one only onNoVideo runs, since fail has
    // already been moved into the handler given to the bridge; without a bridge, fail is called
    // directly below.
    if (b->ShowVideo("1", RunIfSet(std::move(success)), fail ? RunIfSet(std::move(fail)) : IgnoreFailure())) return;
  } else if (fail) {
    fail();
  }
  if (onNoVideo) onNoVideo();
}

void ADHelper::ShowBanner() {
  // Closes first, so at most one banner is ever up.
  if (SDKManager* b = Bridge()) {
    b->CloseBanner();
    b->ShowBanner();
  }
}

void ADHelper::CloseBanner() {
  if (SDKManager* b = Bridge()) b->CloseBanner();
}

void ADHelper::ShowInter() {
  if (SDKManager* b = Bridge()) b->ShowPage();
}

void ADHelper::ShowInter2() {
  if (SDKManager* b = Bridge()) b->ShowPage2();
}

Routine ADHelper::ShowInter(float time) {
  // The factor turns milliseconds into seconds: 1500 waits 1.5 seconds.
  co_await Wait::RealSeconds(time * 0.001f);
  if (SDKManager* b = Bridge()) b->ShowPage();
}

Routine ADHelper::ShowInter2(float time) {
  co_await Wait::RealSeconds(time * 0.001f);
  if (SDKManager* b = Bridge()) b->ShowPage2();
}

void ADHelper::Vibrate(int64_t milliseconds) {
  if (!VibrateEnabled) return;
  if (SDKManager* b = Bridge()) b->Vibrate(milliseconds);
}

void ADHelper::EventAnalytics(const std::string& key, const std::string& value) {
  if (SDKManager* b = Bridge()) b->OnEventAnalytics(key, value);
}

std::string ADHelper::LevelEventValue(GameAnalyticsType gameAnalyticsType, int32_t level) {
  std::string text = std::to_string(level);
  // Each test adds one zero: 7 meets both and becomes 007, 42 meets only the second and becomes
  // 042, and 123 stays as it is. The kind follows without a separator, so level 42 with kind 2
  // gives 0422.
  if (level <= 9) text = "0" + text;
  if (level <= 99) text = "0" + text;
  return text + std::to_string(static_cast<int32_t>(gameAnalyticsType));
}

void ADHelper::GameAnalytics(GameAnalyticsType gameAnalyticsType, int32_t level) {
  const char* name = GameAnalyticsTypeName(gameAnalyticsType);
  // Kinds from A01 up share the event node_count, carry their name as its value and ignore the
  // level. Lower kinds are events of their own: level_pass_count at level 12 sends the value 0122.
  if (static_cast<int32_t>(gameAnalyticsType) >= static_cast<int32_t>(GameAnalyticsType::A01))
    EventAnalytics("node_count", name);
  else
    EventAnalytics(name, LevelEventValue(gameAnalyticsType, level));
}

bool ADHelper::IsShowFeedback() {
  SDKManager* b = Bridge();
  // With no bridge to ask, the feature counts as shown; the privacy policy and more-game queries
  // below answer the same way.
  return b ? b->IsShowFeedback() : true;
}

void ADHelper::ShowFeedback() {
  if (SDKManager* b = Bridge()) b->ShowFeedback();
}

void ADHelper::ShowFloatIcon() {
  if (SDKManager* b = Bridge()) b->ShowFloatIconAd();
}

void ADHelper::CloseFloatIcon() {
  if (SDKManager* b = Bridge()) b->CloseFloatIconAd();
}

void ADHelper::ShowDefaultBannerAd() {
  if (SDKManager* b = Bridge()) {
    // Closed first so that the new banner takes the place of the old one; the native banner keeps
    // the same order.
    b->CloseBanner();
    b->ShowDefaultBannerAd();
  }
}

void ADHelper::ShowNativeBannerAd() {
  if (SDKManager* b = Bridge()) {
    b->CloseBanner();
    b->ShowNativeBannerAd();
  }
}

nlohmann::json ADHelper::GetSDKConfig() {
  SDKManager* b = Bridge();
  const std::string text = b ? b->GetSDKConfig() : std::string();
  // Must come before the parse, which would throw on an empty text.
  if (text.empty()) return nullptr;  // what the bridge answers when the host cannot be asked
  return nlohmann::json::parse(text);
}

std::string ADHelper::GetAPKChannel() {
  SDKManager* b = Bridge();
  return b ? b->GetAPKChannel() : std::string();
}

void ADHelper::OnRenderMain() {
  if (SDKManager* b = Bridge()) b->OnRenderMain();
}

std::string ADHelper::IsShowMode() {
  SDKManager* b = Bridge();
  // The fallbacks of the three mode queries come from APKMode.h: "1" here, then "11" and "5".
  return b ? b->IsShowMode() : APKMode::ALL;
}

std::string ADHelper::IsShowModeGame() {
  SDKManager* b = Bridge();
  return b ? b->IsShowModeGame() : APKModeGame::ALL;
}

std::string ADHelper::IsShowModeGameName() {
  SDKManager* b = Bridge();
  return b ? b->IsShowModeGameName() : APKModeGameName::FIVE;
}

bool ADHelper::IsShowPrivacyPolicy() {
  SDKManager* b = Bridge();
  return b ? b->IsShowPrivacyPolicy() : true;
}

void ADHelper::ShowPrivacyPolicy() {
  if (SDKManager* b = Bridge()) b->ShowPrivacyPolicy();
}

void ADHelper::ShowMoreGame() {
  if (SDKManager* b = Bridge()) b->ShowMoreGame();
}

bool ADHelper::IsShowMoreGame() {
  SDKManager* b = Bridge();
  return b ? b->IsShowMoreGame() : true;
}

}  // namespace pincut
