/*
 * Carries out the JNI work behind the class and object peers: attaching threads, converting
 * strings, resolving methods and making calls. A call first gets the thread's JNIEnv, then a
 * method id from JniClass::Method, then goes through Invoke, which converts arguments, calls and
 * turns the result into a JavaValue. Where a JNI step leaves a Java exception, ThrowIfPending
 * clears it and raises JavaError in its place. JniClass and JniObject each own a global reference,
 * release it on destruction, and keep alive the JniShared that holds the VM and the common
 * handles.
 */
#include "engine/java/JniSupport.h"

#include <type_traits>
#include <vector>

#include "engine/java/JavaBackend.h"
#include "engine/java/JavaText.h"

namespace pincut {
namespace {

constexpr jint kStatic = 0x0008;  // java.lang.reflect.Modifier.STATIC

static_assert(sizeof(jlong) == sizeof(int64_t) && sizeof(jchar) == sizeof(char16_t));

// Threads we attached leave the VM when they end, so the VM never waits on a
// thread that no longer exists.
struct AttachedThread {
  JavaVM* vm = nullptr;
  ~AttachedThread() {
    if (vm) vm->DetachCurrentThread();
  }
};

// The name only labels a class in error messages, so a failure gives "?" and not an exception.
std::string ClassName(const JniShared& jni, JNIEnv* env, jclass type) {
  jstring name = static_cast<jstring>(env->CallObjectMethod(type, jni.classGetName));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return "?";
  }
  std::string out = ReadJavaString(env, name);
  env->DeleteLocalRef(name);
  return out;
}

}  // namespace

// Call it on the thread that will use the result, since a JNIEnv belongs to one thread; hence the
// peers ask for it at every call and do not store it.
JNIEnv* JniShared::Env() const {
  JNIEnv* env = nullptr;
  const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (status == JNI_EDETACHED) {
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK || !env)
      throw JavaError("cannot attach this thread to the Java VM");
    // Exists only on threads attached here; one the VM already knew never reaches this line and so
    // is not detached by us.
    thread_local AttachedThread attached;
    attached.vm = vm;
  } else if (status != JNI_OK || !env) {
    throw JavaError("the Java VM offers no JNI 1.6 environment");
  }
  // A leftover exception of someone else's call would make every JNI call
  // below undefined; it is not ours to report.
  if (env->ExceptionCheck()) env->ExceptionClear();
  return env;
}

JniShared::~JniShared() {
  try {
    JNIEnv* env = Env();
    for (jclass c : {classClass, throwableClass, stringClass, longArrayClass, intClass})
      if (c) env->DeleteGlobalRef(c);
    if (classLoader) env->DeleteGlobalRef(classLoader);
  } catch (const JavaError&) {
    // The VM is gone with the process; nothing to give back.
  }
}

LocalFrame::LocalFrame(JNIEnv* env, int capacity) : env_(env) {
  // On failure an OutOfMemoryError is pending and no frame was pushed; throwing from the
  // constructor also keeps the destructor from running for it.
  if (env_->PushLocalFrame(capacity) != 0) {
    env_->ExceptionClear();
    throw JavaError("Java VM out of memory for local references");
  }
}

// Does nothing without a pending exception. Otherwise the text is the context plus Java's own
// toString, such as "class a.B not found: java.lang.ClassNotFoundException: a.B".
void ThrowIfPending(const JniShared& jni, JNIEnv* env, std::string_view context) {
  if (!env->ExceptionCheck()) return;
  jthrowable error = env->ExceptionOccurred();
  // Must come before toString is called: with an exception pending, JNI allows hardly any calls.
  env->ExceptionClear();
  std::string text = "Java exception";
  if (error && jni.throwableToString) {
    auto described = static_cast<jstring>(env->CallObjectMethod(error, jni.throwableToString));
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
    } else if (described) {
      text = ReadJavaString(env, described);
      env->DeleteLocalRef(described);
    }
  }
  if (error) env->DeleteLocalRef(error);
  throw JavaError(context.empty() ? text : std::string(context) + ": " + text);
}

jstring NewJavaString(JNIEnv* env, std::string_view text) {
  const std::u16string wide = Utf8ToUtf16(text);
  // The length is passed explicitly, so embedded NULs survive. On failure the result is null with
  // an exception pending, which callers check with ThrowIfPending.
  return env->NewString(reinterpret_cast<const jchar*>(wide.data()), jsize(wide.size()));
}

std::string ReadJavaString(JNIEnv* env, jstring text) {
  if (!text) return {};
  const jsize length = env->GetStringLength(text);
  std::u16string wide(size_t(length), u'\0');
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(wide.data()));
  return Utf16ToUtf8(wide);
}

JniClass::JniClass(std::shared_ptr<JniShared> jni, jclass global, std::string name)
    : jni_(std::move(jni)), class_(global), name_(std::move(name)) {}

JniClass::~JniClass() {
  try {
    jni_->Env()->DeleteGlobalRef(class_);
  } catch (const JavaError&) {
  }
}

// Returns the id for one overload, cached under a key such as "static show(I)V", so a static and
// an instance lookup of equal signature do not collide.
jmethodID JniClass::Method(JNIEnv* env, std::string_view method, std::span<const JavaArg> args, JavaType result,
                           bool isStatic) {
  const std::string signature = JavaSignature(args, result);
  std::string key = (isStatic ? "static " : "") + std::string(method) + signature;
  {
    // The lock covers the map only, not the JNI lookup. Two threads may resolve the same method at
    // once; both get a usable id and emplace keeps the first.
    std::lock_guard lock(mutex_);
    if (auto it = methods_.find(key); it != methods_.end()) return it->second;
  }
  jmethodID id = nullptr;
  if (result == JavaType::Object) {
    // The declared return type is whatever the host chose (Object, a service
    // class, the plugin's own class): find it by name and parameters.
    id = FindByReflection(env, method, args, isStatic);
  } else {
    // JNI needs NUL-terminated names, which a string_view does not promise. The match includes the
    // return type, so a Boolean call finds only a method declared boolean.
    const std::string name(method);
    id = isStatic ? env->GetStaticMethodID(class_, name.c_str(), signature.c_str())
                  : env->GetMethodID(class_, name.c_str(), signature.c_str());
    ThrowIfPending(*jni_, env, "no method " + key + " in " + name_);
    if (!id) throw JavaError("no method " + key + " in " + name_);
  }
  std::lock_guard lock(mutex_);
  methods_.emplace(std::move(key), id);
  return id;
}

// Walks the public methods, inherited ones included, and takes the first whose name, staticness
// and parameter types match and whose return type is not primitive. The id it returns is no
// reference, so it stays valid after the local frames are gone.
jmethodID JniClass::FindByReflection(JNIEnv* env, std::string_view method, std::span<const JavaArg> args,
                                     bool isStatic) {
  const JniShared& jni = *jni_;
  LocalFrame frame(env);
  auto all = static_cast<jobjectArray>(env->CallObjectMethod(class_, jni.classGetMethods));
  ThrowIfPending(jni, env, "listing the methods of " + name_);
  std::vector<jclass> expected;
  for (const JavaArg& a : args) {
    if (std::holds_alternative<int32_t>(a))
      expected.push_back(jni.intClass);
    else if (std::holds_alternative<std::vector<int64_t>>(a))
      expected.push_back(jni.longArrayClass);
    else
      expected.push_back(jni.stringClass);
  }
  const jsize count = all ? env->GetArrayLength(all) : 0;
  for (jsize i = 0; i < count; ++i) {
    // One frame per candidate: an activity has hundreds of methods.
    LocalFrame candidate(env);
    jobject m = env->GetObjectArrayElement(all, i);
    ThrowIfPending(jni, env);
    auto name = static_cast<jstring>(env->CallObjectMethod(m, jni.methodGetName));
    ThrowIfPending(jni, env);
    if (ReadJavaString(env, name) != method) continue;
    const jint modifiers = env->CallIntMethod(m, jni.methodGetModifiers);
    ThrowIfPending(jni, env);
    // A public static method has modifiers 0x0009; masking with 0x0008 leaves 8, so it passes only
    // when isStatic is true.
    if (((modifiers & kStatic) != 0) != isStatic) continue;
    auto params = static_cast<jobjectArray>(env->CallObjectMethod(m, jni.methodGetParameterTypes));
    ThrowIfPending(jni, env);
    if (!params || env->GetArrayLength(params) != jsize(expected.size())) continue;
    bool same = true;
    for (jsize k = 0; same && k < jsize(expected.size()); ++k) {
      jobject p = env->GetObjectArrayElement(params, k);
      ThrowIfPending(jni, env);
      // Exact identity, with no Java-style conversion: a parameter declared long or Object does
      // not match an int argument.
      same = env->IsSameObject(p, expected[size_t(k)]);
      env->DeleteLocalRef(p);
    }
    if (!same) continue;
    jobject returned = env->CallObjectMethod(m, jni.methodGetReturnType);
    ThrowIfPending(jni, env);
    const bool primitive = env->CallBooleanMethod(returned, jni.classIsPrimitive);  // void counts as primitive
    ThrowIfPending(jni, env);
    if (primitive) continue;
    jmethodID id = env->FromReflectedMethod(m);
    ThrowIfPending(jni, env);
    if (id) return id;
  }
  throw JavaError("no " + std::string(isStatic ? "static " : "") + "method " + std::string(method) +
                  JavaParameterSignature(args) + " returning an object in " + name_);
}

// target is the class itself for a static call and the object otherwise. id must have been
// resolved for the same arguments, result and staticness, because JNI does not check that they
// fit.
JavaValue JniClass::Invoke(JNIEnv* env, jobject target, bool isStatic, jmethodID id, std::string_view method,
                           std::span<const JavaArg> args, JavaType result) {
  const JniShared& jni = *jni_;
  // Room for one reference per argument and some to spare: three arguments ask for 19.
  LocalFrame frame(env, 16 + int(args.size()));
  std::vector<jvalue> values(args.size());
  for (size_t k = 0; k < args.size(); ++k) {
    if (auto* i = std::get_if<int32_t>(&args[k])) {
      values[k].i = *i;
    } else if (auto* longs = std::get_if<std::vector<int64_t>>(&args[k])) {
      jlongArray array = env->NewLongArray(jsize(longs->size()));
      ThrowIfPending(jni, env, "passing a long[] to " + std::string(method));
      env->SetLongArrayRegion(array, 0, jsize(longs->size()), reinterpret_cast<const jlong*>(longs->data()));
      ThrowIfPending(jni, env);
      values[k].l = array;
    } else {
      jstring text = NewJavaString(env, std::get<std::string>(args[k]));
      ThrowIfPending(jni, env, "passing a String to " + std::string(method));
      values[k].l = text;
    }
  }
  const jvalue* v = values.empty() ? nullptr : values.data();
  auto type = static_cast<jclass>(target);
  switch (result) {
    case JavaType::Void:
      if (isStatic)
        env->CallStaticVoidMethodA(type, id, v);
      else
        env->CallVoidMethodA(target, id, v);
      ThrowIfPending(jni, env);
      return std::monostate{};
    case JavaType::Boolean: {
      const jboolean answer =
          isStatic ? env->CallStaticBooleanMethodA(type, id, v) : env->CallBooleanMethodA(target, id, v);
      ThrowIfPending(jni, env);
      return answer == JNI_TRUE;
    }
    case JavaType::String: {
      jobject answer = isStatic ? env->CallStaticObjectMethodA(type, id, v) : env->CallObjectMethodA(target, id, v);
      ThrowIfPending(jni, env);
      // As turns monostate into an empty std::string, so a null String does not raise.
      if (!answer) return std::monostate{};
      return ReadJavaString(env, static_cast<jstring>(answer));
    }
    case JavaType::Object: {
      jobject answer = isStatic ? env->CallStaticObjectMethodA(type, id, v) : env->CallObjectMethodA(target, id, v);
      ThrowIfPending(jni, env);
      // Must happen while the local frame still holds answer; WrapObject takes a global reference.
      return WrapObject(jni_, env, answer);
    }
  }
  return std::monostate{};
}

JavaObject JniClass::StaticObject(JNIEnv* env, std::string_view field) {
  const JniShared& jni = *jni_;
  LocalFrame frame(env);
  const std::string context = "no public static object field " + std::string(field) + " in " + name_;
  jstring name = NewJavaString(env, field);
  ThrowIfPending(jni, env, context);
  // getField sees public fields only, inherited ones included, and throws NoSuchFieldException for
  // the rest.
  jobject f = env->CallObjectMethod(class_, jni.classGetField, name);
  ThrowIfPending(jni, env, context);
  const jint modifiers = env->CallIntMethod(f, jni.fieldGetModifiers);
  ThrowIfPending(jni, env, context);
  jobject type = env->CallObjectMethod(f, jni.fieldGetType);
  ThrowIfPending(jni, env, context);
  const bool primitive = env->CallBooleanMethod(type, jni.classIsPrimitive);
  ThrowIfPending(jni, env, context);
  // GetStaticObjectField must not be used on an instance or primitive field, so both are refused
  // first.
  if (!(modifiers & kStatic) || primitive) throw JavaError(context);
  jfieldID id = env->FromReflectedField(f);
  ThrowIfPending(jni, env, context);
  jobject value = env->GetStaticObjectField(class_, id);
  ThrowIfPending(jni, env, context);
  return WrapObject(jni_, env, value);
}

JniObject::~JniObject() {
  try {
    type_->jni()->Env()->DeleteGlobalRef(object_);
  } catch (const JavaError&) {
  }
}

JavaValue JniObject::Call(std::string_view method, std::span<const JavaArg> args, JavaType result) {
  JNIEnv* env = type_->jni()->Env();
  jmethodID id = type_->Method(env, method, args, result, false);
  return type_->Invoke(env, object_, false, id, method, args, result);
}

JavaObject WrapObject(const std::shared_ptr<JniShared>& jni, JNIEnv* env, jobject local) {
  if (!local) return {};
  LocalFrame frame(env, 4);
  // The runtime class, not the declared one, so later calls find methods the declared type lacks.
  // Each wrapped object gets its own JniClass, with an empty method cache.
  jclass type = env->GetObjectClass(local);
  const std::string name = ClassName(*jni, env, type);
  auto globalType = static_cast<jclass>(env->NewGlobalRef(type));
  jobject globalObject = env->NewGlobalRef(local);
  if (!globalType || !globalObject) {
    // One of the two may have succeeded; it has no owner yet and must be deleted here.
    if (globalType) env->DeleteGlobalRef(globalType);
    if (globalObject) env->DeleteGlobalRef(globalObject);
    env->ExceptionClear();
    throw JavaError("Java VM out of memory for global references");
  }
  auto typePeer = std::make_shared<JniClass>(jni, globalType, name);
  return JavaObject(std::make_shared<JniObject>(std::move(typePeer), globalObject));
}

}  // namespace pincut
