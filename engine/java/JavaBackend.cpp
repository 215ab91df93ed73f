/*
 * Keeps the one process-wide backend that Java class lookups go through, and spells call
 * signatures for backends to match methods by. Until Install supplies another, the backend refuses
 * every lookup with JavaError. Install and Current share one mutex, and Current returns a
 * shared_ptr copy, so a caller's backend survives a later Install.
 */
#include "engine/java/JavaBackend.h"

#include <mutex>
#include <string>

namespace pincut {
namespace {

class NoJavaBackend : public JavaBackend {
 public:
  std::shared_ptr<JavaClassPeer> FindClass(std::string_view name) override {
    throw JavaError("no Java runtime: class " + std::string(name) + " is not available");
  }
};

struct RuntimeState {
  std::mutex mutex;
  std::shared_ptr<JavaBackend> backend = std::make_shared<NoJavaBackend>();
};

RuntimeState& State() {
  static RuntimeState state;
  return state;
}

}  // namespace

std::string JavaParameterSignature(std::span<const JavaArg> args) {
  std::string sig = "(";
  for (const JavaArg& a : args) {
    if (std::holds_alternative<int32_t>(a))
      sig += "I";
    else if (std::holds_alternative<std::vector<int64_t>>(a))
      sig += "[J";
    else
      sig += "Ljava/lang/String;";
  }
  return sig + ")";
}

// An int and a text argument with a Boolean result give "(ILjava/lang/String;)Z"; no arguments and
// Void give "()V".
std::string JavaSignature(std::span<const JavaArg> args, JavaType result) {
  const char* returned = "V";
  switch (result) {
    case JavaType::Void:
      break;
    case JavaType::Boolean:
      returned = "Z";
      break;
    case JavaType::String:
      returned = "Ljava/lang/String;";
      break;
    case JavaType::Object:
      returned = "Ljava/lang/Object;";
      break;
  }
  return JavaParameterSignature(args) + returned;
}

void JavaRuntime::Install(std::shared_ptr<JavaBackend> backend) {
  RuntimeState& s = State();
  std::lock_guard lock(s.mutex);
  // JavaClass uses Current's result unchecked, so null must never be stored.
  s.backend = backend ? std::move(backend) : std::make_shared<NoJavaBackend>();
}

std::shared_ptr<JavaBackend> JavaRuntime::Current() {
  RuntimeState& s = State();
  std::lock_guard lock(s.mutex);
  return s.backend;
}

}  // namespace pincut
