/*
 * Calls Java through JavaClass and JavaObject against a running VM, with the Java classes Probe
 * and HostActivity as the other side. The tests go from argument and result kinds over object
 * handles to failures, which must surface as JavaError and leave the VM usable. Failures() is the
 * table shared by the test that checks each error text and the one that repeats them to look for
 * leaks. The last tests cross threads: a native thread calling Java, and Java threads whose
 * messages wait in HostMessages until the scene ticks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/java/HostMessages.h"
#include "engine/java/JavaBackend.h"
#include "tests/java/JvmEnvironment.h"

using namespace pincut;
using pincut::testing::Jvm;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

const char* const kProbe = "com.pincut.test.Probe";

// After a JavaError nothing may be pending, or the next JNI call is undefined.
void ExpectCleanVm() {
  // An ASSERT leaves only this helper, not the test that called it, but it does prevent the null
  // env from being used below.
  ASSERT_NE(Jvm::env(), nullptr);
  EXPECT_FALSE(Jvm::env()->ExceptionCheck());
  // A real call after the check shows that the VM still answers, not just that no exception is
  // pending.
  EXPECT_EQ(JavaClass(kProbe).CallStatic<std::string>("echo", "still fine"), "still fine");
}

TEST(Jni, CallsEveryArgumentAndResultKind) {
  const JavaClass probe(kProbe);
  // The last text has a zero byte in the middle, which a conversion that stops at the first zero
  // would cut to "a".
  const std::string texts[] = {"", "BOTTOM", "展示banner", "🎳 pins", std::string("a\0b", 3)};
  for (const std::string& text : texts) EXPECT_EQ(probe.CallStatic<std::string>("echo", text), text);
  EXPECT_EQ(probe.CallStatic<bool>("isPositive", 5), true);
  EXPECT_EQ(probe.CallStatic<bool>("isPositive", -1), false);
  EXPECT_EQ(probe.CallStatic<std::string>("join", std::vector<int64_t>{0, 5, 10, 5}), "0,5,10,5");
  EXPECT_EQ(probe.CallStatic<std::string>("join", std::vector<int64_t>{}), "");
  // The extremes of 64 bits would not survive a detour through a 32-bit integer or a double.
  EXPECT_EQ(probe.CallStatic<std::string>("join", std::vector<int64_t>{LLONG_MIN, LLONG_MAX}),
            "-9223372036854775808,9223372036854775807");
  EXPECT_EQ(probe.CallStatic<std::string>("describe", 7, std::vector<int64_t>{1, 2}, "关卡"), "7|1,2|关卡");
  // A null String arrives as an empty text, so a caller cannot tell the two apart.
  EXPECT_EQ(probe.CallStatic<std::string>("nullText"), "");
  EXPECT_EQ(probe.CallStatic<bool>("isPositive", 0), false);
  // Java counts UTF-16 units: the pin emoji arrives as one surrogate pair.
  EXPECT_TRUE(probe.CallStatic<bool>("hasLength", "🎳", 2));
  EXPECT_TRUE(probe.CallStatic<bool>("hasLength", "关卡", 2));
  EXPECT_NO_THROW(probe.CallStatic("touch"));
}

TEST(Jni, ObjectsComeBackAsHandlesWhateverTheirDeclaredType) {
  const JavaClass probe(kProbe);
  const JavaObject a = probe.CallStatic<JavaObject>("create", "a");  // declared Probe
  // As make is declared to return Object, the calls on b below resolve only if the method is
  // looked up in the object's actual class; Object itself has no greet.
  const JavaObject b = probe.CallStatic<JavaObject>("make", "b");    // declared Object
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_EQ(a.Call<std::string>("name"), "a");
  EXPECT_EQ(b.Call<std::string>("greet", "金币"), "b greets 金币");
  EXPECT_TRUE(b.Call<bool>("named", "b"));
  EXPECT_EQ(a.Call<JavaObject>("child", "c").Call<std::string>("name"), "a/c");
  // A null reference is an ordinary result that tests false; the error comes only when something
  // is called on it, as the failure table shows.
  EXPECT_FALSE(probe.CallStatic<JavaObject>("none"));
  EXPECT_EQ(probe.GetStaticObject("current").Call<std::string>("name"), "current");
  EXPECT_FALSE(probe.GetStaticObject("nothing"));
}

// Every way a call can fail, each raising JavaError with a telling text.
struct Failure {
  // Names the row in the test trace, while text below is the fragment the error message must
  // contain.
  const char* what;
  std::function<void()> call;
  const char* text;
};

// The lambdas run after this function has returned, so they capture probe and a by value;
// references would dangle.
std::vector<Failure> Failures() {
  const JavaClass probe(kProbe);
  const JavaObject a = probe.CallStatic<JavaObject>("create", "a");
  return {
      {"no such class", [] { JavaClass("com.pincut.test.Missing"); }, "com.pincut.test.Missing"},
      {"no such method", [=] { probe.CallStatic("nope"); }, "nope"},
      {"wrong result kind", [=] { probe.CallStatic<bool>("echo", "x"); }, "echo"},
      {"wrong argument kind", [=] { probe.CallStatic<std::string>("echo", 5); }, "echo"},
      {"instance method called static", [=] { probe.CallStatic<std::string>("name"); }, "name"},
      {"static method called on an object", [=] { a.Call<std::string>("echo", "x"); }, "echo"},
      {"object asked of a void method", [=] { probe.CallStatic<JavaObject>("touch"); }, "touch"},
      {"Java exception with a message", [=] { probe.CallStatic("boom", "no ad fill"); },
       "java.lang.IllegalStateException: no ad fill"},
      {"Java exception without a message", [=] { probe.CallStatic("boomWithoutMessage"); },
       "UnsupportedOperationException"},
      {"Java exception in an instance method", [=] { a.Call("fail"); }, "a failed"},
      {"static field that holds a primitive", [=] { probe.GetStaticObject("count"); }, "count"},
      {"instance field read as static", [=] { probe.GetStaticObject("notStatic"); }, "notStatic"},
      {"no such field", [=] { probe.GetStaticObject("missing"); }, "missing"},
      {"call on a null object", [] { JavaObject().Call("showFeedback"); }, "showFeedback"},
      {"call on a null result", [=] { probe.CallStatic<JavaObject>("none").Call("name"); }, "name"},
  };
}

TEST(Jni, FailuresRaiseJavaErrorAndLeaveTheVmClean) {
  for (const Failure& f : Failures()) {
    SCOPED_TRACE(f.what);
    try {
      f.call();
      // Unlike FAIL, this does not leave the test, so the VM is still checked and the remaining
      // rows still run.
      ADD_FAILURE() << "no JavaError";
    } catch (const JavaError& e) {
      EXPECT_THAT(e.what(), HasSubstr(f.text));
    }
    ExpectCleanVm();
  }
}

// The game loop never returns to Java, so each call must free its own local
// references; checked JNI reports any leak beyond the frame's capacity and any
// call made with an exception pending.
TEST(Jni, RepeatedCallsAndFailuresLeaveNoJniWarnings) {
  // Drops what earlier tests made the VM print, so a warning found at the end was raised here.
  Jvm::ClearOutput();
  const JavaClass probe(kProbe);
  const JavaObject a = probe.CallStatic<JavaObject>("create", "a");
  const auto failures = Failures();
  // JNI promises room for only 16 local references by default, so even a single one leaked per
  // round would pile up well past that in 200 rounds.
  for (int i = 0; i < 200; ++i) {
    probe.CallStatic<std::string>("describe", i, std::vector<int64_t>{1, 2, 3}, "text");
    probe.CallStatic<JavaObject>("make", "m").Call<std::string>("name");
    a.Call<bool>("named", "a");
    probe.GetStaticObject("current");
    (void)JavaClass(kProbe);
    for (const Failure& f : failures) {
      try {
        f.call();
      } catch (const JavaError&) {
      }
    }
  }
  // Checked JNI prints its complaints and lets the call go on, so the output is the only place to
  // see them.
  EXPECT_THAT(Jvm::Output(), Not(HasSubstr("WARNING")));
  ExpectCleanVm();
}

TEST(Jni, ANativeThreadAttachesOnItsOwn) {
  const JavaClass probe(kProbe);
  std::string answer;
  std::thread worker([&] {
    // An exception that escaped a std::thread would end the whole process, so the error text is
    // handed back as the answer instead.
    try {
      answer = probe.CallStatic<std::string>("echo", "from a native thread");
      // Uses a class looked up on the worker itself, beside the handle made on the main thread.
      answer += " / " + JavaClass(kProbe).CallStatic<JavaObject>("create", "w").Call<std::string>("name");
    } catch (const JavaError& e) {
      answer = e.what();
    }
  });
  worker.join();
  EXPECT_EQ(answer, "from a native thread / w");
}

struct Counter : Component {
  // Taken when the component is built, which the test does on its own thread, the one that also
  // ticks the scene.
  std::thread::id mainThread = std::this_thread::get_id();
  int count = 0;
  bool offMain = false;
  bool OnHostMessage(std::string_view method, const std::string&) override {
    if (method != "callback") return false;
    ++count;
    if (std::this_thread::get_id() != mainThread) offMain = true;
    return true;
  }
};

TEST(Jni, MessagesFromJavaThreadsReachTheSceneOnTheMainThread) {
  HostMessages::Clear();
  Scene scene;
  scene.System<HostMessageSystem>();
  auto* counter = scene.CreateObject("Bridge")->AddComponent<Counter>();
  const JavaClass host("com.pincut.test.HostActivity");
  // The 4 and 250 multiply to the 1000 messages expected after the tick. awaitPosts has to come
  // back before that tick, or late posts would miss it.
  host.CallStatic("post", "Bridge", "callback", 4, 250);
  host.CallStatic("awaitPosts");
  EXPECT_EQ(counter->count, 0);
  scene.Tick(1.0f / 60);
  EXPECT_EQ(counter->count, 1000);
  EXPECT_FALSE(counter->offMain);

  // A host that passes nulls gets its message dropped, not a crash.
  JNIEnv* env = Jvm::env();
  // Raw JNI wants slashes in the class name where JavaClass takes dots.
  jclass type = env->FindClass("com/pincut/test/HostActivity");
  ASSERT_NE(type, nullptr);
  jmethodID postNow =
      env->GetStaticMethodID(type, "postNow", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
  ASSERT_NE(postNow, nullptr);
  env->CallStaticVoidMethod(type, postNow, nullptr, nullptr, nullptr);
  ASSERT_FALSE(env->ExceptionCheck());
  // This thread does not return to Java, which would free the reference, so it is released by
  // hand.
  env->DeleteLocalRef(type);
  LogCapture log;
  scene.Tick(1.0f / 60);
  EXPECT_EQ(log.Texts(LogChannel::Error).size(), 1u);
  EXPECT_EQ(counter->count, 1000);
}

}  // namespace
