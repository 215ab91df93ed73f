// The game as a shared library in a host app's JVM. The app loads it with
// System.loadLibrary; JNI_OnLoad runs on the app's thread, the one place where
// FindClass sees the app's classes: it finds the player class there, hands it
// to the Java backend (which keeps its class loader for every later class and
// binds sendMessage) and binds run, through which the app plays the game.
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/java/JavaBackend.h"
#include "engine/java/JavaError.h"
#include "engine/java/JniBackend.h"

namespace {

std::string Slashed(std::string name) {
  for (char& c : name)
    if (c == '.') c = '/';
  return name;
}

// GamePlayer.run(String[] args): the program's flags, the program's exit code.
jint JNICALL Run(JNIEnv* env, jclass, jobjectArray args) {
  std::vector<std::string> flags;
  const jsize count = args ? env->GetArrayLength(args) : 0;
  for (jsize i = 0; i < count; ++i) {
    auto text = static_cast<jstring>(env->GetObjectArrayElement(args, i));
    if (!text) return 2;  // a null flag is no flag
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return 1;  // out of memory, with an exception pending for the caller
    flags.emplace_back(chars);
    env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);
  }
  // Inside a host app the game is on a phone: the bridge talks to the activity.
  pincut::Application::platform = pincut::RuntimePlatform::Android;
  return pincut::RunCommandLine(flags);
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  jclass player = env->FindClass(Slashed(PINCUT_JAVA_PLAYER_CLASS).c_str());
  if (!player) {
    // The load fails with the VM's own error, which names the class.
    return JNI_ERR;
  }
  try {
    pincut::JavaRuntime::Install(std::make_shared<pincut::JniBackend>(vm, player));
  } catch (const pincut::JavaError& e) {
    pincut::Log::Error(std::string("the game's library cannot use this Java VM: ") + e.what());
    return JNI_ERR;
  }
  JNINativeMethod run{const_cast<char*>("run"), const_cast<char*>("([Ljava/lang/String;)I"),
                      reinterpret_cast<void*>(&Run)};
  if (env->RegisterNatives(player, &run, 1) != 0) return JNI_ERR;
  env->DeleteLocalRef(player);
  return JNI_VERSION_1_6;
}
