/*
 * Forwards static reads to the active scene's clock, which Current looks up on each call. With no
 * active scene a shared fallback clock answers instead, and SetTimeScale then changes that one.
 */
#include "engine/core/Time.h"

#include "engine/core/Scene.h"

namespace pincut {

Clock& Time::Current() {
  static Clock detached;
  Scene* s = Scene::Active();
  return s ? s->clock() : detached;
}

float Time::deltaTime() { return Current().deltaTime; }
float Time::unscaledDeltaTime() { return Current().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Current().fixedDeltaTime; }
// Inside a fixed step this reads the fixed clock.
double Time::time() { return Current().inFixedStep ? Current().fixedTime : Current().time; }
double Time::unscaledTime() { return Current().unscaledTime; }
double Time::realtimeSinceStartup() { return Current().realtimeSinceStartup; }
int64_t Time::frameCount() { return Current().frameCount; }
float Time::timeScale() { return Current().timeScale; }
void Time::SetTimeScale(float scale) { Current().timeScale = scale < 0 ? 0 : scale; }

}  // namespace pincut
