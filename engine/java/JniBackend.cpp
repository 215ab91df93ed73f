/*
 * Finds Java classes in a running VM and wraps each as a peer whose calls go to JniClass. The
 * constructor first caches the reflection handles that later lookups and error texts depend on,
 * then finds the player class, keeps its class loader and binds the native entry through which
 * Java threads post to HostMessages. FindClass afterwards serves from a mutex-guarded cache and
 * loads misses through that loader. Losing the player class costs host messages and the loader;
 * losing the reflection handles makes construction fail.
 */
#include "engine/java/JniBackend.h"

#include <map>
#include <mutex>
#include <string>

#include "engine/core/Log.h"
#include "engine/java/HostMessages.h"
#include "engine/java/JniSupport.h"

#ifndef PINCUT_JAVA_PLAYER_CLASS
// Dotted, like the names FindClass takes; a build can define its own.
#define PINCUT_JAVA_PLAYER_CLASS "com.pincut.host.GamePlayer"
#endif

namespace pincut {

// The cache of classes found by name lives with the backend, not with JniShared:
// classes keep JniShared alive, so holding them there would keep both forever.
struct JniClassCache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<JniClass>, std::less<>> classes;
};

namespace {

// Holds nothing but the shared JniClass, so a new peer can be made for each lookup while the
// method cache stays common to them all.
class JniClassPeer : public JavaClassPeer {
 public:
  explicit JniClassPeer(std::shared_ptr<JniClass> type) : type_(std::move(type)) {}

  JavaValue CallStatic(std::string_view method, std::span<const JavaArg> args, JavaType result) override {
    JNIEnv* env = type_->jni()->Env();
    // The id is resolved with the same arguments and result that Invoke then uses to pick the JNI
    // call, so the two must stay in step.
    jmethodID id = type_->Method(env, method, args, result, true);
    return type_->Invoke(env, type_->handle(), true, id, method, args, result);
  }

  JavaObject GetStaticObject(std::string_view field) override {
    return type_->StaticObject(type_->jni()->Env(), field);
  }

  const std::shared_ptr<JniClass>& type() const { return type_; }

 private:
  std::shared_ptr<JniClass> type_;
};

// Runs on whichever Java thread the host posts from: queue and return. Nothing
// may be thrown back into the VM, and the log is the main thread's.
void JNICALL SendMessageNative(JNIEnv* env, jclass, jstring object, jstring method, jstring argument) {
  try {
    HostMessages::Post(ReadJavaString(env, object), ReadJavaString(env, method), ReadJavaString(env, argument));
  } catch (...) {
    // An exception left pending would surface in the Java caller as soon as this function returns.
    if (env->ExceptionCheck()) env->ExceptionClear();
  }
}

std::string Slashed(std::string_view dotted) {
  std::string name(dotted);
  for (char& c : name)
    if (c == '.') c = '/';
  return name;
}

// Turns the local reference FindClass gives into a global one, which stays valid across threads
// and frames. The JniShared field that receives it owns it, and JniShared's destructor deletes it.
jclass GlobalClass(const JniShared& jni, JNIEnv* env, const char* name) {
  jclass local = env->FindClass(name);
  ThrowIfPending(jni, env, std::string("Java runtime class ") + name + " missing");
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  if (!global) throw JavaError("Java VM out of memory for global references");
  return global;
}

jmethodID MethodId(const JniShared& jni, JNIEnv* env, jclass type, const char* name, const char* signature) {
  jmethodID id = env->GetMethodID(type, name, signature);
  ThrowIfPending(jni, env, std::string("Java runtime method ") + name + " missing");
  return id;
}

void InitReflection(JniShared& jni, JNIEnv* env) {
  LocalFrame frame(env, 16);
  // Throwable first: every later failure is described with it.
  jni.throwableClass = GlobalClass(jni, env, "java/lang/Throwable");
  // Until this is set, ThrowIfPending can only report a bare "Java exception".
  jni.throwableToString = MethodId(jni, env, jni.throwableClass, "toString", "()Ljava/lang/String;");
  jni.classClass = GlobalClass(jni, env, "java/lang/Class");
  jni.stringClass = GlobalClass(jni, env, "java/lang/String");
  jni.longArrayClass = GlobalClass(jni, env, "[J");
  // FindClass cannot name a primitive type, so the class object for int is read from Integer.TYPE;
  // FindByReflection compares parameter types with it.
  jclass integer = env->FindClass("java/lang/Integer");
  ThrowIfPending(jni, env);
  jfieldID typeField = env->GetStaticFieldID(integer, "TYPE", "Ljava/lang/Class;");
  ThrowIfPending(jni, env);
  jobject intClass = env->GetStaticObjectField(integer, typeField);
  ThrowIfPending(jni, env);
  jni.intClass = static_cast<jclass>(env->NewGlobalRef(intClass));

  // Local references are enough for these two: only the method ids taken from them are kept, and
  // the core classes they belong to are not unloaded.
  jclass method = env->FindClass("java/lang/reflect/Method");
  ThrowIfPending(jni, env);
  jclass field = env->FindClass("java/lang/reflect/Field");
  ThrowIfPending(jni, env);
  jni.classGetMethods = MethodId(jni, env, jni.classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
  jni.classGetField = MethodId(jni, env, jni.classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
  jni.classIsPrimitive = MethodId(jni, env, jni.classClass, "isPrimitive", "()Z");
  jni.classGetName = MethodId(jni, env, jni.classClass, "getName", "()Ljava/lang/String;");
  jni.methodGetName = MethodId(jni, env, method, "getName", "()Ljava/lang/String;");
  jni.methodGetParameterTypes = MethodId(jni, env, method, "getParameterTypes", "()[Ljava/lang/Class;");
  jni.methodGetReturnType = MethodId(jni, env, method, "getReturnType", "()Ljava/lang/Class;");
  jni.methodGetModifiers = MethodId(jni, env, method, "getModifiers", "()I");
  jni.fieldGetModifiers = MethodId(jni, env, field, "getModifiers", "()I");
  jni.fieldGetType = MethodId(jni, env, field, "getType", "()Ljava/lang/Class;");
}

}  // namespace

JniBackend::JniBackend(JavaVM* vm, jclass playerClass)
    : shared_(std::make_shared<JniShared>()), cache_(std::make_shared<JniClassCache>()) {
  if (!vm) throw JavaError("no Java VM given");
  shared_->vm = vm;
  InitReflection(*shared_, shared_->Env());

  // From here on a JavaError is logged, not raised: the backend still finds classes, through
  // env->FindClass if no loader was kept.
  try {
    auto player = std::static_pointer_cast<JniClassPeer>(playerClass ? Adopt(PINCUT_JAVA_PLAYER_CLASS, playerClass)
                                                                     : FindClass(PINCUT_JAVA_PLAYER_CLASS));
    // Kept before binding, so a failed RegisterNatives still leaves the loader in use.
    KeepClassLoader(player->type()->handle());
    JNIEnv* env = shared_->Env();
    JNINativeMethod native{const_cast<char*>("sendMessage"),
                           const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                           reinterpret_cast<void*>(&SendMessageNative)};
    if (env->RegisterNatives(player->type()->handle(), &native, 1) != 0) {
      ThrowIfPending(*shared_, env, "binding sendMessage");
      throw JavaError("binding sendMessage failed");
    }
    messagesBound_ = true;
  } catch (const JavaError& e) {
    Log::Error(std::string("host messages unavailable: ") + e.what());
  }
}

JniBackend::~JniBackend() = default;

bool JniBackend::messagesBound() const { return messagesBound_; }

bool JniBackend::hasClassLoader() const { return shared_->classLoader != nullptr; }

void JniBackend::KeepClassLoader(jclass type) {
  JNIEnv* env = shared_->Env();
  LocalFrame frame(env, 4);
  jmethodID getLoader = env->GetMethodID(shared_->classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  ThrowIfPending(*shared_, env, "Class.getClassLoader");
  jobject loader = env->CallObjectMethod(type, getLoader);
  ThrowIfPending(*shared_, env, "the player class's loader");
  // Null is the bootstrap loader: FindClass serves as well as anything then.
  if (!loader) return;
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  ThrowIfPending(*shared_, env, "Java runtime class java/lang/ClassLoader missing");
  jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  ThrowIfPending(*shared_, env, "ClassLoader.loadClass");
  jobject global = env->NewGlobalRef(loader);
  if (!global) throw JavaError("Java VM out of memory for global references");
  // Both fields are set only once nothing can fail any more, so FindClass never sees a loader
  // without its loadClass id.
  shared_->loaderLoadClass = loadClass;
  shared_->classLoader = global;
}

std::shared_ptr<JavaClassPeer> JniBackend::Adopt(std::string_view name, jclass type) {
  // The caller's reference may be local, so a global one of our own is taken and handed to
  // JniClass.
  auto global = static_cast<jclass>(shared_->Env()->NewGlobalRef(type));
  if (!global) throw JavaError("Java VM out of memory for global references");
  auto peer = std::make_shared<JniClass>(shared_, global, std::string(name));
  std::lock_guard lock(cache_->mutex);
  auto [it, added] = cache_->classes.insert_or_assign(std::string(name), peer);
  return std::make_shared<JniClassPeer>(it->second);
}

std::shared_ptr<JavaClassPeer> JniBackend::FindClass(std::string_view name) {
  {
    // Released before the class is loaded, so a slow loader does not block lookups of other
    // classes.
    std::lock_guard lock(cache_->mutex);
    if (auto it = cache_->classes.find(name); it != cache_->classes.end())
      return std::make_shared<JniClassPeer>(it->second);
  }
  JNIEnv* env = shared_->Env();
  jclass global = nullptr;
  {
    LocalFrame frame(env, 4);
    jclass local = nullptr;
    // loadClass takes the dotted name, JNI's FindClass the slashed one: com.game.Foo becomes
    // com/game/Foo.
    if (shared_->classLoader) {
      jstring dotted = NewJavaString(env, name);
      ThrowIfPending(*shared_, env);
      local = static_cast<jclass>(env->CallObjectMethod(shared_->classLoader, shared_->loaderLoadClass, dotted));
    } else {
      local = env->FindClass(Slashed(name).c_str());
    }
    ThrowIfPending(*shared_, env, "class " + std::string(name) + " not found");
    if (!local) throw JavaError("class " + std::string(name) + " not found");
    // The global reference is what outlives this block's local frame.
    global = static_cast<jclass>(env->NewGlobalRef(local));
    if (!global) throw JavaError("Java VM out of memory for global references");
  }
  auto type = std::make_shared<JniClass>(shared_, global, std::string(name));
  std::lock_guard lock(cache_->mutex);
  // If two threads loaded the same class meanwhile, emplace keeps the first entry; the later
  // JniClass is discarded and frees its global reference.
  auto [it, added] = cache_->classes.emplace(std::string(name), type);
  return std::make_shared<JniClassPeer>(it->second);
}

}  // namespace pincut
