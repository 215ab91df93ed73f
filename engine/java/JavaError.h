#pragma once
#include <stdexcept>
#include <string>

namespace pincut {

// Every failure of Java interop: no runtime, no class, no method or field, a
// call on a null object, or an exception thrown on the Java side (its message
// is the text). When this is raised no Java exception is left pending.
class JavaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace pincut
