/*
 * Lets engine code that expects a Java class reach a JavaScript object on the page. FindClass
 * knows one class name, whose static field currentActivity gives the activity object; a Call on
 * that object packs its arguments as JSON, crosses into JavaScript and reads the JSON answer as
 * the type the caller asked for. Errors the page reports and answers that cannot be read come out
 * as JavaError. In the other direction, the page calls pincut_host_message, which passes its
 * message to HostMessages.
 */
#include "engine/platform/web/PageHost.h"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/java/HostMessages.h"

namespace pincut {
namespace {

// clang-format off
EM_JS(int, pincut_page_host_present, (), {
  return typeof window !== 'undefined' && window.pincutHost && typeof window.pincutHost === 'object' ? 1 : 0;
});
// clang-format on

// Calls window.pincutHost[method](...args) and returns, in memory the caller
// frees, the JSON {"value": ...} or {"error": "..."}.
// clang-format off
EM_JS(char*, pincut_page_host_call, (const char* method, const char* args), {
  var name = UTF8ToString(method);
  var answer;
  try {
    var host = window.pincutHost;
    if (!host || typeof host[name] !== 'function') {
      answer = {error : 'the page host has no method ' + name};
    } else {
      // The host is passed as `this`, so its methods can use the object's own fields.
      var value = host[name].apply(host, JSON.parse(UTF8ToString(args)));
      // JSON.stringify leaves out a property that is undefined, so a method that returns nothing
      // is answered with null and the C++ side still finds the key.
      answer = {value : value === undefined ? null : value};
    }
  } catch (e) {
    answer = {error : 'the page host failed in ' + name + ': ' + e};
  }
  var text = JSON.stringify(answer);
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// clang-format on

nlohmann::json ArgsJson(std::span<const JavaArg> args) {
  nlohmann::json list = nlohmann::json::array();
  // Each argument keeps its own JSON kind: the number 5 and the string a become [5,"a"], which the
  // page spreads into two parameters.
  for (const JavaArg& arg : args) std::visit([&](const auto& value) { list.push_back(value); }, arg);
  return list;
}

class PageActivity : public JavaObjectPeer {
 public:
  JavaValue Call(std::string_view method, std::span<const JavaArg> args, JavaType result) override {
    const std::string name(method);
    const std::string argsText = ArgsJson(args).dump();
    char* raw = pincut_page_host_call(name.c_str(), argsText.c_str());
    // With exceptions turned off, bad text gives a discarded value, so control still reaches the
    // free below.
    const nlohmann::json answer = nlohmann::json::parse(raw, nullptr, false);
    // The parsed answer holds its own copy of the text, so the memory from _malloc can go before
    // the checks that may throw.
    std::free(raw);
    if (answer.is_discarded() || !answer.is_object())
      throw JavaError("the page host's answer to " + name + " is not JSON");
    if (answer.contains("error"))
      throw JavaError(answer["error"].is_string() ? answer["error"].get<std::string>() : name);
    const nlohmann::json& value = answer["value"];
    switch (result) {
      case JavaType::Void:
        return std::monostate{};
      case JavaType::Boolean:
        // JavaScript's truth: 0, "", null and false are false.
        if (value.is_boolean()) return value.get<bool>();
        if (value.is_number()) return value.get<double>() != 0;
        if (value.is_string()) return !value.get<std::string>().empty();
        // Null, arrays and objects are left here: null and empty ones read as false, [0] as true.
        return !value.is_null() && !value.empty();
      case JavaType::String:
        if (value.is_null()) return std::string();
        // A value of another kind is given as its JSON text: the number 12 reads as "12", a list
        // as "[1,2]".
        return value.is_string() ? value.get<std::string>() : value.dump();
      case JavaType::Object:
        return JavaObject();
    }
    return std::monostate{};
  }
};

class PagePlayerClass : public JavaClassPeer {
 public:
  JavaValue CallStatic(std::string_view method, std::span<const JavaArg>, JavaType) override {
    throw JavaError("no static method " + std::string(method) + " in the page's player class");
  }
  JavaObject GetStaticObject(std::string_view field) override {
    // The same activity object is handed out on every request.
    if (field == "currentActivity") return activity_;
    throw JavaError("no public static object field " + std::string(field) + " in the page's player class");
  }

 private:
  JavaObject activity_{std::make_shared<PageActivity>()};
};

}  // namespace

bool PageHost::IsPresent() { return pincut_page_host_present() != 0; }

void PageHost::Install() { JavaRuntime::Install(std::make_shared<PageHost>()); }

std::shared_ptr<JavaClassPeer> PageHost::FindClass(std::string_view name) {
  if (name != PINCUT_JAVA_PLAYER_CLASS) throw JavaError("class " + std::string(name) + " is not on the page");
  // Made on the first lookup and kept, so later lookups return the same peer.
  if (!player_) player_ = std::make_shared<PagePlayerClass>();
  return player_;
}

}  // namespace pincut

// The page's host answers here (pincut.sendMessage in the page's script).
extern "C" EMSCRIPTEN_KEEPALIVE void pincut_host_message(const char* object, const char* method, const char* argument) {
  // A null pointer from the page is posted as an empty string.
  pincut::HostMessages::Post(object ? object : "", method ? method : "", argument ? argument : "");
}
