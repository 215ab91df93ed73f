/*
 * Defines the process-wide settings and counts each vibration request before passing it to the
 * hook, if one is set.
 */
#include "engine/core/Application.h"

namespace pincut {

RuntimePlatform Application::platform = RuntimePlatform::Desktop;
int Application::targetFrameRate = -1;
int Application::qualityLevel = 0;
int Application::vibrateCount = 0;
void (*Application::vibrateHook)() = nullptr;

void Application::Vibrate() {
  ++vibrateCount;
  if (vibrateHook) vibrateHook();
}

}  // namespace pincut
