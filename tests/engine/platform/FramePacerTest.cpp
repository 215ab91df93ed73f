#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/FramePacer.h"

using namespace pincut;

namespace {

struct PaceCase {
  const char* name;
  int target;        // the game's targetFrameRate
  double displayHz;  // the display's animation frames
  double jitterMs;   // each frame early or late by up to this much, alternating
  double expectedRate;
};
void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class Pacing : public testing::TestWithParam<PaceCase> {};

// Ten seconds of display frames: the game's rate is the target (or the
// display's, when that is slower), and its ticks add up to the time that passed.
TEST_P(Pacing, TicksAtTheTargetRateAndLosesNoTime) {
  const PaceCase& c = GetParam();
  FramePacer pacer(c.target);
  const double seconds = 10;
  const int frames = int(seconds * c.displayHz);
  int ticks = 0;
  double ticked = 0, first = 0, last = 0;
  for (int i = 0; i <= frames; ++i) {
    const double jitter = (i % 2 ? 1 : -1) * c.jitterMs / 1000 * (i % 3) / 2;
    const double t = 100 + i / c.displayHz + (i ? jitter : 0);
    float dt = 0;
    if (!pacer.OnDisplayFrame(t, dt)) continue;
    if (ticks == 0)
      first = t;
    else
      ticked += dt;
    last = t;
    ++ticks;
  }
  EXPECT_NEAR(ticks / seconds, c.expectedRate, c.expectedRate * 0.02);
  EXPECT_NEAR(ticked, last - first, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, Pacing,
    testing::Values(PaceCase{"Target60On60Hz", 60, 60, 0, 60}, PaceCase{"Target60On60HzJittery", 60, 60, 2, 60},
                    PaceCase{"Target60On90Hz", 60, 90, 0, 60}, PaceCase{"Target60On120Hz", 60, 120, 0, 60},
                    PaceCase{"Target60On120HzJittery", 60, 120, 1, 60}, PaceCase{"Target60On144Hz", 60, 144, 0, 60},
                    PaceCase{"Target30On60Hz", 30, 60, 0, 30}, PaceCase{"Target60On30Hz", 60, 30, 0, 30},
                    PaceCase{"NoTargetOn144Hz", -1, 144, 0, 144}),
    [](const testing::TestParamInfo<PaceCase>& info) { return std::string(info.param.name); });

TEST(Pacing, AGapIsAPauseNotAJump) {
  FramePacer pacer(60);
  float dt = 0;
  ASSERT_TRUE(pacer.OnDisplayFrame(1.0, dt));
  EXPECT_FLOAT_EQ(dt, 1.0f / 60);
  ASSERT_TRUE(pacer.OnDisplayFrame(1.0 + 1.0 / 60, dt));
  // A background tab: no frames for five seconds.
  ASSERT_TRUE(pacer.OnDisplayFrame(6.0, dt));
  EXPECT_FLOAT_EQ(dt, 1.0f / 60);
  // And the rhythm goes on from there.
  EXPECT_FALSE(pacer.OnDisplayFrame(6.0 + 0.005, dt));
  ASSERT_TRUE(pacer.OnDisplayFrame(6.0 + 1.0 / 60, dt));
  EXPECT_NEAR(dt, 1.0 / 60, 1e-4);
}

// A device that draws 3.3 frames a second still plays ten seconds in ten
// seconds; one slower than the bound plays slower, but never jumps further.
TEST(Pacing, ASlowDeviceKeepsTheGameSpeedUpToTheBound) {
  for (const double gap : {0.3, 0.6}) {
    FramePacer pacer(60);
    float dt = 0;
    double ticked = 0;
    ASSERT_TRUE(pacer.OnDisplayFrame(0, dt));
    for (double t = gap; t < 10; t += gap) {
      ASSERT_TRUE(pacer.OnDisplayFrame(t, dt));
      EXPECT_LE(dt, FramePacer::kMaxTickSeconds + 1e-6);
      ticked += dt;
    }
    const double expected = std::floor(10 / gap) * std::min(gap, FramePacer::kMaxTickSeconds);
    EXPECT_NEAR(ticked, expected, 1e-3) << "frames " << gap << " s apart";
  }
}

TEST(Pacing, ARestartIsAPause) {
  FramePacer pacer(60);
  float dt = 0;
  ASSERT_TRUE(pacer.OnDisplayFrame(1.0, dt));
  pacer.Restart();
  ASSERT_TRUE(pacer.OnDisplayFrame(1.3, dt));
  EXPECT_FLOAT_EQ(dt, 1.0f / 60);
}

TEST(Pacing, ASlowFrameDoesNotMakeTheNextOnesCatchUp) {
  FramePacer pacer(60);
  float dt = 0;
  double t = 0;
  ASSERT_TRUE(pacer.OnDisplayFrame(t, dt));
  t += 0.1;  // one long frame, under the pause
  ASSERT_TRUE(pacer.OnDisplayFrame(t, dt));
  EXPECT_NEAR(dt, 0.1, 1e-6);
  // On a 120 Hz display the next frame comes 8 ms later: not yet due.
  EXPECT_FALSE(pacer.OnDisplayFrame(t + 1.0 / 120, dt));
  EXPECT_TRUE(pacer.OnDisplayFrame(t + 2.0 / 120, dt));
}

}  // namespace
