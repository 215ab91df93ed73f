#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/java/JavaError.h"

namespace pincut {

class JavaObjectPeer;

// The argument kinds a host method can take: Java int, long[] and String.
using JavaArg = std::variant<int32_t, std::vector<int64_t>, std::string>;

// What a call is expected to return; part of the method's signature.
enum class JavaType { Void, Boolean, String, Object };

// A handle to a Java object (the host activity, a plugin, a system service).
// Copies share the object. A default-constructed handle is null; calling a
// method on it raises JavaError. Which runtime answers the calls (a JVM, or a
// desktop stand-in) is the backend's business, see JavaBackend.h.
//
//   JavaObject activity = player.GetStaticObject("currentActivity");
//   activity.Call("showInterstitialAd", 1);
//   bool shown = activity.Call<bool>("isShowMoreGame");
//   std::string mode = activity.Call<std::string>("isShowMode");
class JavaObject {
 public:
  JavaObject() = default;
  explicit JavaObject(std::shared_ptr<JavaObjectPeer> peer) : peer_(std::move(peer)) {}

  explicit operator bool() const { return peer_ != nullptr; }
  const std::shared_ptr<JavaObjectPeer>& peer() const { return peer_; }

  // R is void, bool, std::string or JavaObject. Arguments are int32_t,
  // std::vector<int64_t> or text; a wider integer does not compile (narrow it
  // on purpose).
  template <class R = void, class... A>
  R Call(std::string_view method, A&&... args) const;

 private:
  std::shared_ptr<JavaObjectPeer> peer_;
};

// The result of one call, as the backend hands it back.
using JavaValue = std::variant<std::monostate, bool, std::string, JavaObject>;

// A backend's view of one Java object.
class JavaObjectPeer {
 public:
  virtual ~JavaObjectPeer() = default;
  virtual JavaValue Call(std::string_view method, std::span<const JavaArg> args, JavaType result) = 0;
};

namespace java_detail {

template <class R>
constexpr JavaType TypeOf() {
  if constexpr (std::is_void_v<R>)
    return JavaType::Void;
  else if constexpr (std::is_same_v<R, bool>)
    return JavaType::Boolean;
  else if constexpr (std::is_same_v<R, std::string>)
    return JavaType::String;
  else if constexpr (std::is_same_v<R, JavaObject>)
    return JavaType::Object;
  else
    static_assert(sizeof(R) == 0, "a Java call returns void, bool, std::string or JavaObject");
}

template <class R>
R As(JavaValue&& value) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else {
    if (auto* v = std::get_if<R>(&value)) return std::move(*v);
    if constexpr (std::is_same_v<R, std::string>)
      if (std::holds_alternative<std::monostate>(value)) return {};  // a null String
    if constexpr (std::is_same_v<R, JavaObject>)
      if (std::holds_alternative<std::monostate>(value)) return {};  // a null object
    throw JavaError("Java call returned a value of the wrong kind");
  }
}

template <class... A>
std::vector<JavaArg> Args(A&&... args) {
  std::vector<JavaArg> list;
  list.reserve(sizeof...(A));
  (list.emplace_back(JavaArg(std::forward<A>(args))), ...);
  return list;
}

[[noreturn]] void ThrowNull(std::string_view what, std::string_view method);

}  // namespace java_detail

template <class R, class... A>
R JavaObject::Call(std::string_view method, A&&... args) const {
  if (!peer_) java_detail::ThrowNull("object", method);
  const std::vector<JavaArg> list = java_detail::Args(std::forward<A>(args)...);
  return java_detail::As<R>(peer_->Call(method, list, java_detail::TypeOf<R>()));
}

}  // namespace pincut
