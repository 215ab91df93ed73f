#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/java/JavaObject.h"

namespace pincut {

class JavaClassPeer;

// A handle to a Java class, found by its dotted name through the installed
// backend (JavaRuntime). Construction raises JavaError when the class cannot be
// found (always so without a Java runtime, on the desktop).
//
//   JavaClass player("com.pincut.host.GamePlayer");
//   JavaObject activity = player.GetStaticObject("currentActivity");
//   JavaObject plugin = JavaClass("com.game.util.VelaAndroidVibrator").CallStatic<JavaObject>("instance");
class JavaClass {
 public:
  JavaClass() = default;
  explicit JavaClass(std::string_view name);

  explicit operator bool() const { return peer_ != nullptr; }
  const std::string& name() const { return name_; }

  // A static field holding an object (null when the field is null).
  JavaObject GetStaticObject(std::string_view field) const;

  // Same rules as JavaObject::Call.
  template <class R = void, class... A>
  R CallStatic(std::string_view method, A&&... args) const;

 private:
  std::string name_;
  std::shared_ptr<JavaClassPeer> peer_;
};

// A backend's view of one Java class.
class JavaClassPeer {
 public:
  virtual ~JavaClassPeer() = default;
  virtual JavaValue CallStatic(std::string_view method, std::span<const JavaArg> args, JavaType result) = 0;
  virtual JavaObject GetStaticObject(std::string_view field) = 0;
};

template <class R, class... A>
R JavaClass::CallStatic(std::string_view method, A&&... args) const {
  if (!peer_) java_detail::ThrowNull("class", method);
  const std::vector<JavaArg> list = java_detail::Args(std::forward<A>(args)...);
  return java_detail::As<R>(peer_->CallStatic(method, list, java_detail::TypeOf<R>()));
}

}  // namespace pincut
