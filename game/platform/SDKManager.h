#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/java/JavaClass.h"
#include "game/platform/APKMode.h"

namespace pincut {

// A handler of a rewarded video's outcome; its argument is the ad id the host
// sends back.
using AD_CALLBACK = std::function<void(const std::string& id)>;

// The one bridge to the host activity that wraps the game: ads, analytics,
// switches and vibration are host methods called by name on the activity, and
// a video's outcome comes back as a host message to this object. The game
// reaches it only through ADHelper.
//
// Guarded operations catch every failure (a host exception, no activity, an id
// that is not a number), write its text to the game log and return a fixed
// fallback; ShowFeedback and CancelVirate let a host failure through. Off
// Android there is no activity, so the game runs on the fallbacks.
class SDKManager : public Component {
 public:
  using Action = std::function<void()>;

  // The analytics service's application key (a build setting). The host sets
  // up analytics itself; nothing here reads or logs it.
  std::string UMENG_KEY = PINCUT_UMENG_KEY;
  // The engine's player class, held from start-up on.
  JavaClass playerClass;
  // The host activity: null before start-up, after a failed lookup and off Android.
  JavaObject currActivity;
  AD_CALLBACK ON_VIDEO_SUCCESSED;
  AD_CALLBACK ON_VIDEO_FAILED;

  static inline Ref<SDKManager> Instance;

  // The live bridge, or one made on the spot that belongs to no scene object,
  // never starts up (so it has no activity) and is kept for the process.
  static SDKManager* getInstance();

  void Awake() override;
  // The Escape/back key quits through the host on Android (and the Windows editor).
  void Update() override;
  // The host's messages: OnShowVideoSuccessed, OnShowVideoFailed, callback;
  // the only handlers host messages reach.
  bool OnHostMessage(std::string_view method, const std::string& argument) override;

  void InitSDK();
  // False when no host took the request (none on this platform, or the call
  // failed): the failure handler has then already run.
  bool ShowVideo(const std::string& id, Action on_successed, Action on_failed);
  bool GetSwitch();
  void ShowPage();
  void ShowPage2();
  void ShowBanner();
  void CloseBanner();
  void OnRenderMain();
  std::string IsShowMode();
  std::string IsShowModeGame();
  std::string IsShowModeGameName();
  void ShowMoreGame();
  bool IsShowMoreGame();
  void ShowPrivacyPolicy();
  bool IsShowPrivacyPolicy();
  bool IsShowFeedback();
  void ShowFeedback();
  void OnEventAnalytics(const std::string& key, const std::string& value);
  void Vibrate(int64_t milliseconds);
  void CancelVirate();
  void ShowFloatIconAd();
  void CloseFloatIconAd();
  std::string GetSDKConfig();
  void ShowDefaultBannerAd();
  void ShowNativeBannerAd();
  std::string GetAPKChannel();

  void OnShowVideoSuccessed(const std::string& id);
  void OnShowVideoFailed(const std::string& id);
  void callback(const std::string& result);

 private:
  // Runs the outcome handler, then empties both slots.
  void Answer(const AD_CALLBACK& slot, const std::string& id);
};

}  // namespace pincut
