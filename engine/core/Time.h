#pragma once
#include <cstdint>

namespace pincut {

// The clock of one scene. Headless runs advance real time by the unscaled frame
// time given to Scene::Tick, so they repeat exactly; the window passes wall time.
struct Clock {
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  // Frame times above this are clamped (a hitch must not explode the physics).
  float maximumDeltaTime = 1.0f / 3.0f;

  float deltaTime = 0;              // scaled; reads fixedDeltaTime inside a fixed step
  float unscaledDeltaTime = 0;      // clamped frame time, before the time scale
  double time = 0;                  // scaled game time
  double unscaledTime = 0;          // sum of clamped unscaled frame times
  double realtimeSinceStartup = 0;  // sum of unclamped frame times given to Tick
  double fixedTime = 0;
  double fixedAccumulator = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

// Static view of the active scene's clock, as the game logic reads it.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup();
  static int64_t frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
  static Clock& Current();
};

}  // namespace pincut
