/*
 * Drives a scene with made-up frame times and checks how the clock turns them into fixed steps and
 * readings. A component counts its steps and notes the delta it sees inside them. The time scale
 * is set through static calls, so each test sets the one it needs before it ticks.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"

using namespace pincut;

namespace {

struct StepCounter : Component {
  int steps = 0;
  // Negative until a step has run.
  float deltaInStep = -1;
  void FixedUpdate() override {
    ++steps;
    deltaInStep = Time::deltaTime();
  }
};

struct StepCase {
  const char* name;
  float frameSeconds;
  float timeScale;
  int frames;
  int expectedSteps;
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, FollowScaledTimeInStepsOfTwentyMilliseconds) {
  const StepCase& c = GetParam();
  Scene scene;
  auto* counter = scene.CreateObject("o")->AddComponent<StepCounter>();
  Time::SetTimeScale(c.timeScale);
  // Sixty frames of 1/60 s make 1 s, or 50 steps of 0.02 s. A single 1 s frame is cut to 1/3 s,
  // which holds 16 whole steps.
  for (int i = 0; i < c.frames; ++i) scene.Tick(c.frameSeconds);
  EXPECT_EQ(counter->steps, c.expectedSteps);
  if (c.expectedSteps > 0) {
    EXPECT_FLOAT_EQ(counter->deltaInStep, 0.02f) << "the frame delta reads the fixed step";
  }
  EXPECT_FLOAT_EQ(Time::deltaTime(), std::min(c.frameSeconds, 1 / 3.0f) * c.timeScale) << "and the frame's outside";
}

INSTANTIATE_TEST_SUITE_P(Table, FixedSteps,
                         ::testing::Values(StepCase{"SixtyFramesPerSecond", 1 / 60.0f, 1, 60, 50},
                                           StepCase{"ThirtyFramesPerSecond", 1 / 30.0f, 1, 30, 50},
                                           StepCase{"HalfSpeed", 0.02f, 0.5f, 10, 5},
                                           StepCase{"PausedRunsNone", 0.02f, 0, 10, 0},
                                           StepCase{"AHitchIsClampedToAThirdOfASecond", 1.0f, 1, 1, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Clock, RealTimeIgnoresTheScaleAndTheClamp) {
  Scene scene;
  Time::SetTimeScale(0);
  scene.Tick(0.5f);
  scene.Tick(0.25f);
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 0.75);
  EXPECT_DOUBLE_EQ(Time::time(), 0);
  // The half-second frame counts as 1/3 s here, but in full in the real time above.
  EXPECT_NEAR(Time::unscaledTime(), 1 / 3.0 + 0.25, 1e-6);
  EXPECT_EQ(Time::frameCount(), 2);
}

}  // namespace
