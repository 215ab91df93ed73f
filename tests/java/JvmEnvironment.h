#pragma once
#include <jni.h>

#include <string>

namespace pincut::testing {

// The one JVM of a test program (a process can create only one, ever), started
// before the first test with the stand-in jar on its class path and installed
// as the Java backend. -Xcheck:jni is on; whatever the JVM prints is kept, so a
// test can assert that its calls left no JNI warning behind.
class Jvm {
 public:
  static JavaVM* vm();
  static JNIEnv* env();  // of the calling (main) thread
  // What the JVM printed since the last Clear (checked-JNI warnings among it).
  static std::string Output();
  static void ClearOutput();
};

}  // namespace pincut::testing
