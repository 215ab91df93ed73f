#pragma once
// Pieces shared by the JNI backend's classes and objects. Not part of the
// engine's interface.
#include <jni.h>

#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "engine/java/JavaObject.h"

namespace pincut {

class JniClass;

// The VM and the reflection handles that methods and fields are looked up with.
struct JniShared {
  JniShared() = default;
  ~JniShared();
  JniShared(const JniShared&) = delete;
  JniShared& operator=(const JniShared&) = delete;

  JavaVM* vm = nullptr;
  jclass classClass = nullptr;
  jclass throwableClass = nullptr;
  jclass stringClass = nullptr;
  jclass longArrayClass = nullptr;
  jclass intClass = nullptr;  // int.class
  jmethodID classGetMethods = nullptr;
  jmethodID classGetField = nullptr;
  jmethodID classIsPrimitive = nullptr;
  jmethodID classGetName = nullptr;
  jmethodID methodGetName = nullptr;
  jmethodID methodGetParameterTypes = nullptr;
  jmethodID methodGetReturnType = nullptr;
  jmethodID methodGetModifiers = nullptr;
  jmethodID fieldGetModifiers = nullptr;
  jmethodID fieldGetType = nullptr;
  jmethodID throwableToString = nullptr;
  // The class loader of the player class, once the backend has found it: every
  // later class is resolved through it. A thread the game attached itself sees
  // only the system class loader through FindClass, which on a phone does not
  // reach the app's classes.
  jobject classLoader = nullptr;
  jmethodID loaderLoadClass = nullptr;

  // The calling thread's environment, attaching the thread (as a daemon, so it
  // never holds the VM open) when it is not attached yet.
  JNIEnv* Env() const;
};

// Pushes a local frame for one call and pops it however the call ends.
class LocalFrame {
 public:
  LocalFrame(JNIEnv* env, int capacity = 16);
  ~LocalFrame() { env_->PopLocalFrame(nullptr); }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

 private:
  JNIEnv* env_;
};

// If a Java exception is pending: clears it and raises JavaError with its text
// (prefixed by `context` when given).
void ThrowIfPending(const JniShared& jni, JNIEnv* env, std::string_view context = {});

jstring NewJavaString(JNIEnv* env, std::string_view text);
std::string ReadJavaString(JNIEnv* env, jstring text);

// One Java class: its global reference and the method ids resolved so far.
class JniClass {
 public:
  JniClass(std::shared_ptr<JniShared> jni, jclass global, std::string name);
  ~JniClass();
  JniClass(const JniClass&) = delete;
  JniClass& operator=(const JniClass&) = delete;

  jclass handle() const { return class_; }
  const std::string& name() const { return name_; }
  const std::shared_ptr<JniShared>& jni() const { return jni_; }

  // Finds (and caches) the method that takes exactly `args` and returns
  // `result`. An object result matches any reference return type.
  jmethodID Method(JNIEnv* env, std::string_view method, std::span<const JavaArg> args, JavaType result, bool isStatic);
  // Calls a resolved method on `target` (an object, or the class for statics).
  JavaValue Invoke(JNIEnv* env, jobject target, bool isStatic, jmethodID id, std::string_view method,
                   std::span<const JavaArg> args, JavaType result);
  // A public static field holding an object.
  JavaObject StaticObject(JNIEnv* env, std::string_view field);

 private:
  jmethodID FindByReflection(JNIEnv* env, std::string_view method, std::span<const JavaArg> args, bool isStatic);

  std::shared_ptr<JniShared> jni_;
  jclass class_;
  std::string name_;
  std::mutex mutex_;
  std::map<std::string, jmethodID, std::less<>> methods_;
};

// A Java object held by a global reference.
class JniObject : public JavaObjectPeer {
 public:
  JniObject(std::shared_ptr<JniClass> type, jobject global) : type_(std::move(type)), object_(global) {}
  ~JniObject() override;

  JavaValue Call(std::string_view method, std::span<const JavaArg> args, JavaType result) override;
  jobject handle() const { return object_; }

 private:
  std::shared_ptr<JniClass> type_;
  jobject object_;
};

// Wraps a local reference to an object (null stays a null handle).
JavaObject WrapObject(const std::shared_ptr<JniShared>& jni, JNIEnv* env, jobject local);

}  // namespace pincut
