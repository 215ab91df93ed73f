#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/java/JavaClass.h"

namespace pincut {

// Where Java classes come from. One backend serves the whole process:
//   none      (the default, desktop play): every lookup raises JavaError, so
//             code that guards its Java calls takes its fallbacks;
//   JNI       a JVM the process was given (JniBackend.h);
//   stand-ins written in C++ behind the same interface (a desktop host).
class JavaBackend {
 public:
  virtual ~JavaBackend() = default;
  // `name` is dotted ("com.game.util.VelaAndroidVibrator"). Raises JavaError.
  virtual std::shared_ptr<JavaClassPeer> FindClass(std::string_view name) = 0;
};

// JNI's spelling of a call's parameters, "(I[JLjava/lang/String;)", and of the
// whole signature with the result ("...)Z"; an object result reads
// "Ljava/lang/Object;"). Backends tell overloads apart by it.
std::string JavaParameterSignature(std::span<const JavaArg> args);
std::string JavaSignature(std::span<const JavaArg> args, JavaType result);

class JavaRuntime {
 public:
  // Null puts back the none backend. Install before the game looks anything up;
  // handles made earlier keep the backend they came from.
  static void Install(std::shared_ptr<JavaBackend> backend);
  static std::shared_ptr<JavaBackend> Current();
};

}  // namespace pincut
