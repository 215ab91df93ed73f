// Classes found as a phone finds them: the player class comes from the app's
// class loader, which the system class loader (all that FindClass sees on a
// thread the game attached) does not reach. Every later class, the vibration
// plugin among them, must come through the player class's loader.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/java/HostMessages.h"
#include "engine/java/JavaBackend.h"
#include "engine/java/JavaError.h"
#include "engine/java/JniBackend.h"
#include "game/audio/VelaVibrator.h"

using namespace pincut;
using ::testing::HasSubstr;

namespace {

// Filled by LoaderEnvironment before the first test and shared by all of them, since a process can
// create its JVM only once.
JavaVM* g_vm = nullptr;

// Works on a thread attached to the VM. The tests run on the thread that created it, which counts
// as attached.
JNIEnv* Env() {
  JNIEnv* env = nullptr;
  g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  return env;
}

class LoaderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The class path points nowhere, so the system class loader knows none of the host's classes.
    // The second option makes the VM check JNI calls, and the third cuts down its use of signals.
    JavaVMOption options[] = {
        {const_cast<char*>("-Djava.class.path=/nonexistent"), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(std::size(options));
    args.options = options;
    JNIEnv* env = nullptr;
    ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
  }
};
// Registered while globals are initialised, before the tests run. googletest takes ownership and
// deletes the object.
const auto* g_environment = ::testing::AddGlobalTestEnvironment(new LoaderEnvironment);

// The player class as a URLClassLoader over `jar` gives it (a global reference).
jclass PlayerFrom(const char* jar) {
  JNIEnv* env = Env();
  jclass urlClass = env->FindClass("java/net/URL");
  jobject url = env->NewObject(urlClass, env->GetMethodID(urlClass, "<init>", "(Ljava/lang/String;)V"),
                               env->NewStringUTF((std::string("file:") + jar).c_str()));
  jobjectArray urls = env->NewObjectArray(1, urlClass, url);
  jclass loaderClass = env->FindClass("java/net/URLClassLoader");
  jobject loader = env->NewObject(loaderClass, env->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V"), urls);
  jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  auto player =
      static_cast<jclass>(env->CallObjectMethod(loader, loadClass, env->NewStringUTF(PINCUT_JAVA_PLAYER_CLASS)));
  // Few JNI calls are allowed while an exception is pending, so it is printed and cleared here.
  // The caller sees null.
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    env->ExceptionClear();
    return nullptr;
  }
  // The caller has to delete this reference. While it lives, it keeps the class and its loader
  // from being unloaded.
  return static_cast<jclass>(env->NewGlobalRef(player));
}

class ClassLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostMessages::Clear();
    // The platform is global state, so TearDown puts Desktop back for whatever runs next.
    Application::platform = RuntimePlatform::Android;
  }
  void TearDown() override {
    // Removes the backend, so the next test does not find the one built on this test's player
    // class.
    JavaRuntime::Install(nullptr);
    Application::platform = RuntimePlatform::Desktop;
    HostMessages::Clear();
  }
};

TEST_F(ClassLoaderTest, ThePluginIsFoundThroughThePlayerClassesLoader) {
  jclass player = PlayerFrom(PINCUT_HOST_JAR);
  ASSERT_NE(player, nullptr);
  // The premise: the system class loader cannot see the host's classes.
  EXPECT_EQ(Env()->FindClass("com/game/util/VelaAndroidVibrator"), nullptr);
  // The failed lookup leaves an exception pending, which would spoil the JNI calls that follow.
  Env()->ExceptionClear();

  LogCapture log;
  auto backend = std::make_shared<JniBackend>(g_vm, player);
  EXPECT_TRUE(backend->messagesBound());
  EXPECT_TRUE(backend->hasClassLoader());
  JavaRuntime::Install(backend);

  Scene scene;
  auto* vibrator = scene.CreateObject("VelaVibrator")->AddComponent<VelaVibrator>();
  EXPECT_TRUE(VelaVibrator::plugin) << ::testing::PrintToString(log.Texts(LogChannel::Error));
  EXPECT_NO_THROW(vibrator->VibrateForGivenDuration());

  // Messages come in through the natives bound on the loaded class.
  JNIEnv* env = Env();
  jmethodID send =
      env->GetStaticMethodID(player, "sendMessage", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
  env->CallStaticVoidMethod(player, send, env->NewStringUTF("SDKManager"), env->NewStringUTF("callback"),
                            env->NewStringUTF("x"));
  EXPECT_FALSE(env->ExceptionCheck());
  // The Java method was called directly, so one waiting message proves that the native behind it
  // is bound.
  EXPECT_EQ(HostMessages::Pending(), 1u);
  EXPECT_TRUE(log.Texts(LogChannel::Error).empty()) << log.Texts(LogChannel::Error).front();
  Env()->DeleteGlobalRef(player);
}

TEST_F(ClassLoaderTest, AMissingPluginIsOneClearErrorLine) {
  jclass player = PlayerFrom(PINCUT_PLAYER_ONLY_JAR);
  ASSERT_NE(player, nullptr);
  auto backend = std::make_shared<JniBackend>(g_vm, player);
  JavaRuntime::Install(backend);
  // The Java exception comes out as a C++ JavaError. The log is captured only afterwards, so this
  // lookup cannot add to the count below.
  EXPECT_THROW(backend->FindClass("com.game.util.VelaAndroidVibrator"), JavaError);

  LogCapture log;
  Scene scene;
  scene.CreateObject("VelaVibrator")->AddComponent<VelaVibrator>();
  // The flag is static and may still be true from an earlier test, so a failed start has to set it
  // to false.
  EXPECT_FALSE(VelaVibrator::plugin);
  const auto errors = log.Texts(LogChannel::Error);
  // An ASSERT, because the next lines read errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("vibration plugin unavailable"));
  EXPECT_THAT(errors[0], HasSubstr("com.game.util.VelaAndroidVibrator"));
  Env()->DeleteGlobalRef(player);
}

}  // namespace
