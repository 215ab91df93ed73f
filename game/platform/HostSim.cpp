/*
 * Plays the Android side of the game in plain C++: Java objects become maps from a method's name
 * and signature to a handler. Install switches the platform to Android and registers the simulator
 * with JavaRuntime. The first FindClass builds the activity and the vibrator plugin, whose
 * handlers record calls, drive the simulated ad screen or return fixed answers. FeedMouse stands
 * apart from this and turns mouse input into touches of finger 0.
 */
#include "game/platform/HostSim.h"

#include <map>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "game/platform/APKMode.h"

namespace pincut {
namespace {

// A stand-in Java object: its methods, told apart by name and signature as
// on a JVM, answered in C++.
class SimObject : public JavaObjectPeer {
 public:
  using Handler = std::function<JavaValue(std::span<const JavaArg>)>;

  explicit SimObject(std::string className) : className_(std::move(className)) {}

  // Overloads live side by side because the signature is part of the key; adding the same name and
  // signature again replaces the earlier handler.
  void Add(const std::string& name, const std::string& signature, Handler run) {
    methods_[name + signature] = std::move(run);
  }

  JavaValue Call(std::string_view method, std::span<const JavaArg> args, JavaType result) override {
    // The signature is built from the arguments actually passed and the result expected, so
    // showRewardVideoAd with one int and no result looks up "showRewardVideoAd(I)V". A right name
    // with a wrong argument or result kind finds nothing and throws.
    const std::string key = std::string(method) + JavaSignature(args, result);
    auto it = methods_.find(key);
    if (it == methods_.end()) throw JavaError("no method " + key + " in " + className_ + " (host stand-in)");
    return it->second(args);
  }

 private:
  std::string className_;
  std::map<std::string, Handler> methods_;
};

class SimClass : public JavaClassPeer {
 public:
  // name_ takes a copy before statics_ moves the string away. This relies on name_ being declared
  // first, since members are initialised in the order of their declaration.
  explicit SimClass(std::string name) : name_(name), statics_(std::make_shared<SimObject>(std::move(name))) {}

  SimObject& statics() { return *statics_; }
  void SetField(const std::string& field, JavaObject value) { fields_[field] = std::move(value); }

  JavaValue CallStatic(std::string_view method, std::span<const JavaArg> args, JavaType result) override {
    // Static methods live in a SimObject that carries the class name, so they follow the same
    // lookup and raise the same error as instance methods.
    return statics_->Call(method, args, result);
  }
  JavaObject GetStaticObject(std::string_view field) override {
    auto it = fields_.find(std::string(field));
    if (it == fields_.end())
      throw JavaError("no public static object field " + std::string(field) + " in " + name_ + " (host stand-in)");
    return it->second;
  }

 private:
  std::string name_;
  std::shared_ptr<SimObject> statics_;
  std::map<std::string, JavaObject> fields_;
};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Writes the values as a bracketed list for the record: 0 and 30 give [0,30], and an empty vector
// gives [].
std::string Longs(const std::vector<int64_t>& values) {
  std::string out = "[";
  for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
  return out + "]";
}

// The arguments of a matched call have the kinds its signature names.
int32_t IntArg(std::span<const JavaArg> args, size_t i) { return std::get<int32_t>(args[i]); }
// The reference points into args, so it is good only for as long as the call's arguments are.
const std::string& TextArg(std::span<const JavaArg> args, size_t i) { return std::get<std::string>(args[i]); }

}  // namespace

HostSim::HostSim(std::function<void()> onQuit) : onQuit_(std::move(onQuit)) {}

std::shared_ptr<HostSim> HostSim::Install(std::function<void()> onQuit) {
  // The simulator must be owned by a shared_ptr, because FindClass calls weak_from_this, which
  // yields an empty handle for an object without such an owner.
  auto sim = std::make_shared<HostSim>(std::move(onQuit));
  Application::platform = RuntimePlatform::Android;
  JavaRuntime::Install(sim);
  return sim;
}

void HostSim::Record(std::string line) {
  // Logged before the next line moves the text away.
  Log::Game("host-sim: " + line);
  calls_.push_back(std::move(line));
  // One line is added per call, so dropping the single oldest one is enough to hold the limit.
  if (calls_.size() > kKeptCalls) calls_.pop_front();
}

void HostSim::Quit() {
  if (onQuit_) onQuit_();
}

// Both classes are built together on the first request, whatever name it asks for. Later requests
// return the same peers, and an unknown name throws JavaError.
std::shared_ptr<JavaClassPeer> HostSim::FindClass(std::string_view name) {
  // Made on first use: the activity's handlers hold the stand-in weakly, and
  // a weak handle needs the shared one that exists only after construction.
  if (!player_) {
    std::weak_ptr<HostSim> weak = weak_from_this();
    // Wraps a handler that needs the simulator. The lock keeps the simulator alive until the
    // handler returns, even if its last outside owner lets go meanwhile, and a call after its end
    // throws JavaError. A strong capture would form a cycle, since the simulator owns the player
    // class, which leads through the activity back to these handlers.
    const auto with = [weak](auto f) {
      return [weak, f](std::span<const JavaArg> args) -> JavaValue {
        if (auto sim = weak.lock()) return f(*sim, args);
        throw JavaError("the host stand-in is gone");
      };
    };
    // For methods without a result: the text is fixed when the handler is built, and the empty
    // monostate stands for void.
    const auto record = [with](std::string line) {
      return with([line](HostSim& sim, std::span<const JavaArg>) -> JavaValue {
        sim.Record(line);
        return std::monostate{};
      });
    };
    // For queries: the value is captured once, so each call returns the same answer.
    const auto answer = [with](std::string call, JavaValue value) {
      return with([call, value](HostSim& sim, std::span<const JavaArg>) {
        sim.Record(call);
        return value;
      });
    };

    // Reached only through getSystemService below, whose handler shares ownership of it.
    auto service = std::make_shared<SimObject>("android.os.Vibrator");
    service->Add("cancel", "()V", record("cancel()"));

    auto activity = std::make_shared<SimObject>("HostSimActivity");
    activity->Add("isShowAdButton", "()Z", answer("isShowAdButton()", true));
    // The call is recorded before the screen is touched, so the record keeps the order in which
    // the game made its requests.
    activity->Add("showRewardVideoAd", "(I)V", with([](HostSim& sim, std::span<const JavaArg> a) -> JavaValue {
                    sim.Record("showRewardVideoAd(" + std::to_string(IntArg(a, 0)) + ")");
                    sim.screen().ShowVideo(IntArg(a, 0));
                    return std::monostate{};
                  }));
    activity->Add("showInterstitialAd", "(I)V", with([](HostSim& sim, std::span<const JavaArg> a) -> JavaValue {
                    sim.Record("showInterstitialAd(" + std::to_string(IntArg(a, 0)) + ")");
                    sim.screen().ShowInterstitial(IntArg(a, 0));
                    return std::monostate{};
                  }));
    activity->Add("closeBannerAd", "()V", with([](HostSim& sim, std::span<const JavaArg>) -> JavaValue {
                    sim.Record("closeBannerAd()");
                    sim.screen().CloseBanner();
                    return std::monostate{};
                  }));
    activity->Add("showBannerAd", "(Ljava/lang/String;)V",
                  with([](HostSim& sim, std::span<const JavaArg> a) -> JavaValue {
                    sim.Record("showBannerAd(" + Quoted(TextArg(a, 0)) + ")");
                    sim.screen().ShowBanner(TextArg(a, 0));
                    return std::monostate{};
                  }));
    // These requests take no arguments and return nothing, and they have no effect on the
    // simulated screen, so the record is their only trace.
    for (const char* request : {"onRenderMain", "showMoreGame", "showPrivacyPolicy", "showFeedback", "showFloatIconAd",
                                "closeFloatIconAd", "showDefaultBannerAd", "showNativeBannerAd"})
      activity->Add(request, "()V", record(std::string(request) + "()"));
    const std::string text = "()Ljava/lang/String;";
    // The three mode answers equal the ones ADHelper falls back to when it has no bridge: "1",
    // "11" and "5".
    activity->Add("isShowMode", text, answer("isShowMode()", std::string(APKMode::ALL)));
    activity->Add("isShowModeGame", text, answer("isShowModeGame()", std::string(APKModeGame::ALL)));
    activity->Add("isShowModeGameName", text, answer("isShowModeGameName()", std::string(APKModeGameName::FIVE)));
    // An empty object is still valid JSON, so parsing it succeeds and yields a document without
    // settings.
    activity->Add("getSDKConf", text, answer("getSDKConf()", std::string("{}")));
    activity->Add("getApkChannel", text, answer("getApkChannel()", std::string()));
    for (const char* query : {"isShowMoreGame", "isShowPrivacyPolicy", "isShowFeedback"})
      activity->Add(query, "()Z", answer(std::string(query) + "()", true));
    activity->Add("onEventAnalytics", "(Ljava/lang/String;Ljava/lang/String;)V",
                  with([](HostSim& sim, std::span<const JavaArg> a) -> JavaValue {
                    sim.Record("onEventAnalytics(" + Quoted(TextArg(a, 0)) + "," + Quoted(TextArg(a, 1)) + ")");
                    return std::monostate{};
                  }));
    activity->Add("vibrateShort", "(I)V", with([](HostSim& sim, std::span<const JavaArg> a) -> JavaValue {
                    sim.Record("vibrateShort(" + std::to_string(IntArg(a, 0)) + ")");
                    return std::monostate{};
                  }));
    activity->Add("getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;",
                  with([service](HostSim& sim, std::span<const JavaArg> a) -> JavaValue {
                    sim.Record("getSystemService(" + Quoted(TextArg(a, 0)) + ")");
                    // Any other service name gets an empty value and not an error.
                    if (TextArg(a, 0) == "vibrator") return JavaObject(service);
                    return std::monostate{};
                  }));
    activity->Add("quit", "()V", with([](HostSim& sim, std::span<const JavaArg>) -> JavaValue {
                    sim.Record("quit()");
                    sim.Quit();
                    return std::monostate{};
                  }));

    auto player = std::make_shared<SimClass>(PINCUT_JAVA_PLAYER_CLASS);
    // FindClass does not know the activity by name; this static field of the player class is the
    // way to it.
    player->SetField("currentActivity", JavaObject(activity));
    player_ = player;

    auto plugin = std::make_shared<SimObject>("com.game.util.VelaAndroidVibrator");
    plugin->Add("CustomVibrate", "([J)V", with([](HostSim& sim, std::span<const JavaArg> a) -> JavaValue {
                  sim.Record("CustomVibrate(" + Longs(std::get<std::vector<int64_t>>(a[0])) + ")");
                  return std::monostate{};
                }));
    plugin->Add("VibrateForGivenDuration", "(I)V", with([](HostSim& sim, std::span<const JavaArg> a) -> JavaValue {
                  sim.Record("VibrateForGivenDuration(" + std::to_string(IntArg(a, 0)) + ")");
                  return std::monostate{};
                }));
    plugin->Add("StopVibrate", "()V", record("StopVibrate()"));
    auto vibrator = std::make_shared<SimClass>("com.game.util.VelaAndroidVibrator");
    // Made without the wrapper, so fetching the plugin leaves no line in the record and works even
    // after the simulator is gone. The plugin's own methods still check for it.
    vibrator->statics().Add("instance", "()Ljava/lang/Object;",
                            [plugin](std::span<const JavaArg>) -> JavaValue { return JavaObject(plugin); });
    vibrator_ = vibrator;
  }
  if (name == PINCUT_JAVA_PLAYER_CLASS) return player_;
  if (name == "com.game.util.VelaAndroidVibrator") return vibrator_;
  throw JavaError("class " + std::string(name) + " is not part of the host stand-in");
}

// Keeps Began and Ended in pairs through isMouseDown_: press, move, release of button 0 becomes
// Began, Moved, Ended. A move with the button up, a second press while it is down and a release
// without a press are dropped, as are the other buttons.
void HostSim::FeedMouse(InputSystem& input, const RawInputEvent& event) {
  using Type = RawInputEvent::Type;
  switch (event.type) {
    case Type::MouseDown:
      if (event.button == 0 && !isMouseDown_) {
        isMouseDown_ = true;
        input.Queue(RawInputEvent::TouchEvent(0, TouchPhase::Began, event.position));
      }
      return;
    case Type::MouseMove:
      if (isMouseDown_) input.Queue(RawInputEvent::TouchEvent(0, TouchPhase::Moved, event.position));
      return;
    case Type::MouseUp:
      if (event.button == 0 && isMouseDown_) {
        isMouseDown_ = false;
        input.Queue(RawInputEvent::TouchEvent(0, TouchPhase::Ended, event.position));
      }
      return;
    default:
      // Events that are not from the mouse cases above, such as real touches, pass through
      // unchanged.
      input.Queue(event);
  }
}

}  // namespace pincut
