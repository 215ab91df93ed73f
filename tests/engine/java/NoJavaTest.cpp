/*
 * Checks that without a Java runtime a class lookup, and calls or field reads on empty handles,
 * raise JavaError, so callers need just one kind of catch.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/java/JavaBackend.h"

using namespace pincut;
using ::testing::HasSubstr;

// Desktop play: no runtime, so every lookup fails the same, catchable way.
TEST(NoJava, EveryLookupRaisesJavaError) {
  // The runtime is shared by the process, so it is removed explicitly and not assumed absent.
  JavaRuntime::Install(nullptr);
  try {
    JavaClass player("com.pincut.host.GamePlayer");
    FAIL() << "found a class without a Java runtime";
  } catch (const JavaError& e) {
    EXPECT_THAT(e.what(), HasSubstr("com.pincut.host.GamePlayer"));
  }
  EXPECT_THROW(JavaObject().Call("showFeedback"), JavaError);
  EXPECT_THROW(JavaObject().Call<bool>("isShowFeedback"), JavaError);
  EXPECT_THROW(JavaClass().CallStatic<JavaObject>("instance"), JavaError);
  EXPECT_THROW(JavaClass().GetStaticObject("currentActivity"), JavaError);
}
