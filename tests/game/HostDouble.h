#pragma once
// The phone's host activity for the game tests: an in-process Java backend
// whose activity writes down every call ("showInterstitialAd(2)") and answers
// as a default host build does (switches true, texts empty). Installing it
// makes the platform Android, so the bridge asks it for ads as on a phone.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/java/JavaBackend.h"

namespace pincut::gametest {

class HostDouble : public JavaBackend, public std::enable_shared_from_this<HostDouble> {
 public:
  static std::shared_ptr<HostDouble> Install() {
    auto host = std::make_shared<HostDouble>();
    JavaRuntime::Install(host);
    Application::platform = RuntimePlatform::Android;
    return host;
  }
  static void Uninstall() {
    JavaRuntime::Install(nullptr);
    Application::platform = RuntimePlatform::Desktop;
  }

  std::shared_ptr<JavaClassPeer> FindClass(std::string_view name) override {
    if (name != PINCUT_JAVA_PLAYER_CLASS) throw JavaError("no class " + std::string(name) + " in the host double");
    return std::make_shared<Player>(shared_from_this());
  }

  // Every call since the last Take, oldest first.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  // Only the calls to `method`, with their arguments.
  std::vector<std::string> Take(std::string_view method) {
    std::vector<std::string> out;
    for (const std::string& c : Take())
      if (c.compare(0, method.size() + 1, std::string(method) + "(") == 0) out.push_back(c);
    return out;
  }

  std::vector<std::string> calls;
  // The host raises an exception for this method (a host that cannot serve it).
  std::string failing;

 private:
  static std::string Text(const JavaArg& a) {
    if (auto* i = std::get_if<int32_t>(&a)) return std::to_string(*i);
    if (auto* s = std::get_if<std::string>(&a)) return "\"" + *s + "\"";
    std::string out = "[";
    for (int64_t v : std::get<std::vector<int64_t>>(a)) out += (out.size() > 1 ? "," : "") + std::to_string(v);
    return out + "]";
  }

  class Activity : public JavaObjectPeer {
   public:
    explicit Activity(std::shared_ptr<HostDouble> host) : host_(std::move(host)) {}
    JavaValue Call(std::string_view method, std::span<const JavaArg> args, JavaType result) override {
      std::string line = std::string(method) + "(";
      for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + Text(args[i]);
      host_->calls.push_back(line + ")");
      if (method == host_->failing) throw JavaError("the host double refuses " + std::string(method));
      switch (result) {
        case JavaType::Boolean:
          return true;
        case JavaType::String:
          return std::string();
        default:
          return {};
      }
    }

   private:
    std::shared_ptr<HostDouble> host_;
  };

  class Player : public JavaClassPeer {
   public:
    explicit Player(std::shared_ptr<HostDouble> host) : host_(std::move(host)) {}
    JavaValue CallStatic(std::string_view method, std::span<const JavaArg>, JavaType) override {
      throw JavaError("no static method " + std::string(method) + " in the host double");
    }
    JavaObject GetStaticObject(std::string_view field) override {
      if (field != "currentActivity") throw JavaError("no static field " + std::string(field) + " in the host double");
      return JavaObject(std::make_shared<Activity>(host_));
    }

   private:
    std::shared_ptr<HostDouble> host_;
  };
};

}  // namespace pincut::gametest
