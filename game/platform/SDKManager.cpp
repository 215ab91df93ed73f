#include "game/platform/SDKManager.h"

#include <charconv>
#include <exception>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/java/HostMessages.h"

namespace pincut {
namespace {

constexpr bool IsAnalyticsKey(std::string_view key) {
  if (key.size() != 24) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}
static_assert(IsAnalyticsKey(PINCUT_UMENG_KEY), "PINCUT_UMENG_KEY must be 24 lowercase hexadecimal digits");

bool OnAndroid() { return Application::platform == RuntimePlatform::Android; }

// A guarded host call: any failure is logged and the fallback returned.
template <class R, class F>
R Guarded(F&& call, R fallback) {
  try {
    return call();
  } catch (const std::exception& e) {
    Log::Game(e.what());
  } catch (...) {
    Log::Game("host call failed");
  }
  return fallback;
}

template <class F>
void Guarded(F&& call) {
  Guarded(
      [&] {
        call();
        return 0;
      },
      0);
}

int32_t ParseAdId(const std::string& id) {
  int32_t value = 0;
  const char* end = id.data() + id.size();
  auto [ptr, ec] = std::from_chars(id.data(), end, value);
  if (id.empty() || ec != std::errc() || ptr != end)
    throw std::invalid_argument("ad id is not a decimal 32-bit integer: \"" + id + "\"");
  return value;
}

}  // namespace

SDKManager* SDKManager::getInstance() {
  if (SDKManager* live = Instance.get()) return live;
  static std::shared_ptr<SDKManager> detached;
  detached = std::make_shared<SDKManager>();
  Instance = detached.get();
  return detached.get();
}

void SDKManager::Awake() {
  if (SDKManager* live = Instance.get(); live && live != this) {
    // The first bridge keeps its activity and its pending video; a later one
    // (the start scene loaded again) takes its object out of play at once.
    gameObject()->SetActive(false);
    Scene::Destroy(gameObject());
    return;
  }
  Instance = this;
  gameObject()->dontDestroyOnLoad = true;
  if (Scene* s = scene()) s->System<HostMessageSystem>();
  // A flood of host callbacks must not cost the player a watched video.
  HostMessages::Keep("OnShowVideoSuccessed");
  HostMessages::Keep("OnShowVideoFailed");
  InitSDK();
}

void SDKManager::Update() {
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  if (OnAndroid() || Application::platform == RuntimePlatform::WindowsEditor) {
    Log::Game("sdkmanager quit");
    Guarded([&] { currActivity.Call("quit"); });
  } else {
    Log::Game("quit");
  }
}

bool SDKManager::OnHostMessage(std::string_view method, const std::string& argument) {
  if (method == "OnShowVideoSuccessed") {
    OnShowVideoSuccessed(argument);
  } else if (method == "OnShowVideoFailed") {
    OnShowVideoFailed(argument);
  } else if (method == "callback") {
    callback(argument);
  } else {
    return false;
  }
  return true;
}

void SDKManager::InitSDK() {
  if (!OnAndroid()) return;
  Guarded([&] {
    playerClass = JavaClass(PINCUT_JAVA_PLAYER_CLASS);
    currActivity = playerClass.GetStaticObject("currentActivity");
  });
}

bool SDKManager::ShowVideo(const std::string& id, Action on_successed, Action on_failed) {
  struct Holder {
    Action on_successed;
    Action on_failed;
  };
  auto holder = std::make_shared<Holder>(Holder{std::move(on_successed), std::move(on_failed)});
  GetSwitch();
  // Replaces any earlier request's pair: that caller is never told.
  ON_VIDEO_SUCCESSED = [holder](const std::string&) {
    if (holder->on_successed) holder->on_successed();
  };
  ON_VIDEO_FAILED = [holder](const std::string&) {
    if (holder->on_failed) holder->on_failed();
  };
  bool asked = false;
  if (currActivity)
    asked = Guarded(
        [&] {
          currActivity.Call("showRewardVideoAd", ParseAdId(id));
          return true;
        },
        false);
  // Nobody will ever answer a request no host took: it fails now, so the
  // button that asked is not left waiting for nothing.
  if (!asked) OnShowVideoFailed(id);
  return asked;
}

bool SDKManager::GetSwitch() {
  Log::Game("GetSwitch");
  // The host's answer does not matter: the ad button is always shown.
  if (OnAndroid()) Guarded([&] { currActivity.Call<bool>("isShowAdButton"); });
  return true;
}

void SDKManager::ShowPage() {
  if (OnAndroid()) Guarded([&] { currActivity.Call("showInterstitialAd", 1); });
}

void SDKManager::ShowPage2() {
  if (OnAndroid()) Guarded([&] { currActivity.Call("showInterstitialAd", 2); });
}

void SDKManager::ShowBanner() {
  if (OnAndroid())
    Guarded([&] {
      currActivity.Call("closeBannerAd");
      currActivity.Call("showBannerAd", "BOTTOM");
    });
  Log::Game("展示banner");
}

void SDKManager::CloseBanner() {
  if (OnAndroid()) Guarded([&] { currActivity.Call("closeBannerAd"); });
  Log::Game("关闭banner");
}

void SDKManager::OnRenderMain() {
  Guarded([&] { currActivity.Call("onRenderMain"); });
}

std::string SDKManager::IsShowMode() {
  return Guarded([&] { return currActivity.Call<std::string>("isShowMode"); }, std::string(APKMode::ALL));
}

std::string SDKManager::IsShowModeGame() {
  return Guarded([&] { return currActivity.Call<std::string>("isShowModeGame"); }, std::string(APKModeGame::ALL));
}

std::string SDKManager::IsShowModeGameName() {
  return Guarded([&] { return currActivity.Call<std::string>("isShowModeGameName"); },
                 std::string(APKModeGameName::FIVE));
}

void SDKManager::ShowMoreGame() {
  Guarded([&] { currActivity.Call("showMoreGame"); });
}

bool SDKManager::IsShowMoreGame() {
  return Guarded([&] { return currActivity.Call<bool>("isShowMoreGame"); }, true);
}

void SDKManager::ShowPrivacyPolicy() {
  Guarded([&] { currActivity.Call("showPrivacyPolicy"); });
}

bool SDKManager::IsShowPrivacyPolicy() {
  return Guarded([&] { return currActivity.Call<bool>("isShowPrivacyPolicy"); }, true);
}

bool SDKManager::IsShowFeedback() {
  return Guarded([&] { return currActivity.Call<bool>("isShowFeedback"); }, true);
}

void SDKManager::ShowFeedback() {
  if (currActivity) currActivity.Call("showFeedback");
}

void SDKManager::OnEventAnalytics(const std::string& key, const std::string& value) {
  Guarded([&] { currActivity.Call("onEventAnalytics", key, value); });
}

void SDKManager::Vibrate(int64_t milliseconds) {
  // The host takes an int: only the low 32 bits travel, read as signed.
  const auto low = static_cast<int32_t>(static_cast<uint32_t>(milliseconds));
  Guarded([&] { currActivity.Call("vibrateShort", low); });
}

void SDKManager::CancelVirate() {
  if (!currActivity) return;
  JavaObject vibrator = currActivity.Call<JavaObject>("getSystemService", "vibrator");
  vibrator.Call("cancel");
}

void SDKManager::ShowFloatIconAd() {
  Guarded([&] { currActivity.Call("showFloatIconAd"); });
}

void SDKManager::CloseFloatIconAd() {
  Guarded([&] { currActivity.Call("closeFloatIconAd"); });
}

std::string SDKManager::GetSDKConfig() {
  return Guarded([&] { return currActivity.Call<std::string>("getSDKConf"); }, std::string());
}

void SDKManager::ShowDefaultBannerAd() {
  Guarded([&] { currActivity.Call("showDefaultBannerAd"); });
}

void SDKManager::ShowNativeBannerAd() {
  Guarded([&] { currActivity.Call("showNativeBannerAd"); });
}

std::string SDKManager::GetAPKChannel() {
  return Guarded([&] { return currActivity.Call<std::string>("getApkChannel"); }, std::string());
}

void SDKManager::OnShowVideoSuccessed(const std::string& id) { Answer(ON_VIDEO_SUCCESSED, id); }

void SDKManager::OnShowVideoFailed(const std::string& id) { Answer(ON_VIDEO_FAILED, id); }

// The host's text is cut as the error lines cut it: a host may send anything.
void SDKManager::callback(const std::string& result) {
  Log::Game("result string = " + HostMessages::Excerpt(result) + ".....");
}

void SDKManager::Answer(const AD_CALLBACK& slot, const std::string& id) {
  // The handler may ask for a new video (refilling the slots) while it runs,
  // so it runs from a copy; the slots are emptied afterwards, even if it throws,
  // so no stale handler can grant a reward on a later answer.
  AD_CALLBACK handler = slot;
  struct Clear {
    SDKManager* self;
    ~Clear() {
      self->ON_VIDEO_SUCCESSED = nullptr;
      self->ON_VIDEO_FAILED = nullptr;
    }
  } clear{this};
  if (handler) handler(id);
}

}  // namespace pincut
