#pragma once
#include <memory>
#include <string_view>

#include "engine/java/JavaBackend.h"

namespace pincut {

// The host of a page: a JavaScript object `window.pincutHost` that the page
// supplies in place of the phone's Java host activity, with the same method
// names. The player class's currentActivity stands for it: a call goes to the
// object's method of that name with the arguments as numbers, arrays of
// numbers and strings, and its result is read as the call expects (a boolean,
// a string; an object result reads as null). A method the object lacks, or one
// that throws, fails the call as a Java exception would. The host answers
// through `pincut.sendMessage(object, method, argument)`, which posts a host
// message like the Java host's sendMessage.
//
// Any other class is not found, as on a phone without that plugin.
class PageHost : public JavaBackend {
 public:
  // True when the page has a host object.
  static bool IsPresent();
  // Installs the page's host as the Java backend.
  static void Install();

  std::shared_ptr<JavaClassPeer> FindClass(std::string_view name) override;

 private:
  std::shared_ptr<JavaClassPeer> player_;
};

}  // namespace pincut
