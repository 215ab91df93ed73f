#pragma once
#include <jni.h>

#include <memory>
#include <string_view>

#include "engine/java/JavaBackend.h"

namespace pincut {

struct JniShared;
struct JniClassCache;

// Java interop over JNI, on a JVM the process was given: on a phone the app's
// (from JNI_OnLoad), in tests one started in-process. The engine only speaks
// the JNI function tables, so it never links libjvm itself.
//
// Every call runs inside its own local frame (the game loop never returns to
// Java, so a leaked local reference would never be freed), checks for a Java
// exception after each step and clears it before raising JavaError with the
// exception's text. Classes are held as global references once found:
// FindClass from a later native thread may not see the app's classes.
//
// Construction binds the native `sendMessage(String object, String method,
// String argument)` of the player class (PINCUT_JAVA_PLAYER_CLASS), through
// which the host posts messages to scene objects (HostMessages.h), and keeps
// that class's loader: every later class is loaded through it, whatever thread
// asks. Construct it on a thread that can see the game's classes (JNI_OnLoad's),
// or hand it the player class as the host's class loader gave it.
class JniBackend : public JavaBackend {
 public:
  explicit JniBackend(JavaVM* vm, jclass playerClass = nullptr);
  ~JniBackend() override;

  std::shared_ptr<JavaClassPeer> FindClass(std::string_view name) override;

  // True when the player class was found and its sendMessage bound.
  bool messagesBound() const;
  // True when classes are loaded through the player class's loader.
  bool hasClassLoader() const;

 private:
  std::shared_ptr<JniShared> shared_;
  std::shared_ptr<JniClassCache> cache_;

  std::shared_ptr<JavaClassPeer> Adopt(std::string_view name, jclass type);
  void KeepClassLoader(jclass type);
  bool messagesBound_ = false;
};

}  // namespace pincut
