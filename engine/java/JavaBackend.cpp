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

void JavaRuntime::Install(std::shared_ptr<JavaBackend> backend) {
  RuntimeState& s = State();
  std::lock_guard lock(s.mutex);
  s.backend = backend ? std::move(backend) : std::make_shared<NoJavaBackend>();
}

std::shared_ptr<JavaBackend> JavaRuntime::Current() {
  RuntimeState& s = State();
  std::lock_guard lock(s.mutex);
  return s.backend;
}

}  // namespace pincut
