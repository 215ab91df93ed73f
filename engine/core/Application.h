#pragma once

namespace pincut {

enum class RuntimePlatform { Desktop, Android, IPhonePlayer, WindowsEditor, WebGLPlayer };

// Process-wide settings of the running program. Phone builds set the platform;
// tests and tools may set it too.
class Application {
 public:
  static RuntimePlatform platform;
  static int targetFrameRate;
  static int qualityLevel;
  static bool IsPhone() { return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer; }

  // The device's default short vibration. Off the phone it only counts the calls.
  static void Vibrate();
  static int vibrateCount;
  // A phone build hands the platform's vibration here.
  static void (*vibrateHook)();
};

}  // namespace pincut
