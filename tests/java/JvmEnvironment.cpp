/*
 * Starts the Java VM and keeps a copy of what it prints. Registration happens during static
 * initialisation; googletest then calls SetUp, which fills the globals that the Jvm functions
 * read.
 */
#include "tests/java/JvmEnvironment.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

#include "engine/java/JniBackend.h"

namespace pincut::testing {
namespace {

JavaVM* g_vm = nullptr;
// VM threads may print while a test reads or clears the text.
std::mutex g_outputMutex;
std::string g_output;

jint JNICALL KeepOutput(FILE* stream, const char* format, va_list args) {
  va_list copy;
  // A va_list can be walked only once, and the final vfprintf still needs args.
  va_copy(copy, args);
  char buffer[2048];
  const int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
  va_end(copy);
  if (n > 0) {
    std::lock_guard lock(g_outputMutex);
    // vsnprintf returns the untruncated length, so a 3000-character message adds just the 2047
    // that fit.
    g_output.append(buffer, std::min<size_t>(size_t(n), sizeof buffer - 1));
  }
  return std::vfprintf(stream, format, args);
}

class JvmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Must outlive JNI_CreateJavaVM, as the first option points into it.
    std::string classPath = std::string("-Djava.class.path=") + PINCUT_HOST_JAR;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        // Ctrl-C stops the test program rather than only the VM's threads.
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&KeepOutput)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(std::size(options));
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    const jint status = JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args);
    ASSERT_EQ(status, JNI_OK) << "JNI_CreateJavaVM failed";
    JavaRuntime::Install(std::make_shared<JniBackend>(g_vm));
  }
  // The VM stays up until the process ends: it cannot be created again, and
  // destroying it would wait for the host's threads.
};

// Googletest takes ownership of the environment and deletes it.
const auto* g_environment = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

}  // namespace

JavaVM* Jvm::vm() { return g_vm; }

JNIEnv* Jvm::env() {
  JNIEnv* env = nullptr;
  // On a thread not attached to the VM, GetEnv yields null.
  if (g_vm) g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  return env;
}

std::string Jvm::Output() {
  std::lock_guard lock(g_outputMutex);
  return g_output;
}

void Jvm::ClearOutput() {
  std::lock_guard lock(g_outputMutex);
  g_output.clear();
}

}  // namespace pincut::testing
