#include "engine/core/FrameRateCap.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pincut;
using namespace std::chrono_literals;

namespace {

using Clock = FrameRateCap::Clock;

// A frame loop on a clock that moves only by the frames' own work and by the
// cap's sleeps; returns when each frame ended, in milliseconds from the start.
std::vector<double> FrameEnds(int framesPerSecond, const std::vector<double>& workMs, int* sleeps = nullptr) {
  Clock::time_point now{};
  const Clock::time_point start = now;
  FrameRateCap cap([&] { return now; },
                   [&](Clock::time_point until) {
                     EXPECT_GE(until, now) << "never sleeps into the past";
                     now = until;
                     if (sleeps) ++*sleeps;
                   });
  std::vector<double> ends;
  for (double work : workMs) {
    now += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(work));
    cap.EndFrame(framesPerSecond);
    ends.push_back(std::chrono::duration<double, std::milli>(now - start).count());
  }
  return ends;
}

std::vector<double> Gaps(const std::vector<double>& ends) {
  std::vector<double> gaps;
  for (size_t i = 1; i < ends.size(); ++i) gaps.push_back(ends[i] - ends[i - 1]);
  return gaps;
}

TEST(FrameRateCap, HoldsTheTargetRateWhateverEachFrameCosts) {
  const double frame60 = 1000.0 / 60;
  const struct {
    const char* name;
    int fps;
    std::vector<double> workMs;
    std::vector<double> gapsMs;  // between the ends of successive frames
  } cases[] = {
      {"quick frames wait for the deadline", 60, {5, 5, 5, 5, 5}, {frame60, frame60, frame60, frame60}},
      {"30 a second", 30, {2, 2, 2}, {1000.0 / 30, 1000.0 / 30}},
      {"uneven frames still end a frame apart", 60, {1, 12, 3, 16}, {frame60, frame60, frame60}},
      // One frame late by 8 ms: the next waits 8 ms less, and the count stays on its grid.
      {"a late frame is made up by the next", 60, {4, frame60 + 8, 1, 1}, {frame60 + 8, frame60 - 8, frame60}},
      // A hitch of several frames starts a new count instead of a burst of unpaced frames.
      {"a hitch starts the count again", 60, {4, 100, 1, 1}, {100, frame60, frame60}},
      {"uncapped: only the work", -1, {5, 5, 7}, {5, 7}},
      {"0 is uncapped too", 0, {3, 3}, {3}},
  };
  for (auto& c : cases) {
    const std::vector<double> gaps = Gaps(FrameEnds(c.fps, c.workMs));
    ASSERT_EQ(gaps.size(), c.gapsMs.size()) << c.name;
    for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], c.gapsMs[i], 0.01) << c.name << ", gap " << i;
  }
}

// Where vsync already holds the rate (the swap blocks to the display's
// refresh) the cap adds no sleep of its own.
TEST(FrameRateCap, SleepsNotWhenFramesAlreadyTakeTheirTime) {
  int sleeps = 0;
  const std::vector<double> ends = FrameEnds(60, std::vector<double>(20, 1000.0 / 60), &sleeps);
  EXPECT_EQ(sleeps, 0);
  EXPECT_NEAR(ends.back(), 20 * 1000.0 / 60, 0.01);
  sleeps = 0;
  FrameEnds(60, std::vector<double>(20, 30), &sleeps);
  EXPECT_EQ(sleeps, 0) << "slow frames are not slowed further";
}

}  // namespace
