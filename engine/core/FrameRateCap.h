#pragma once
#include <chrono>
#include <functional>

namespace pincut {

// Holds a played session to a steady frame rate by sleeping to each frame's
// deadline. Where vsync already holds the rate the frame arrives at its
// deadline and nothing sleeps; without it the loop would spin as fast as the
// renderer goes, which on a phone is the battery. The clock and the sleep are
// handed in, so the cap can be checked against a clock that only moves when
// told to.
class FrameRateCap {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;
  using SleepUntil = std::function<void(Clock::time_point)>;

  FrameRateCap();  // the steady clock and the thread's own sleep
  FrameRateCap(Now now, SleepUntil sleepUntil);

  // Ends a frame at `framesPerSecond` (0 or less, as the -1 of "as fast as it
  // goes": no cap, returns at once).
  // Deadlines follow one another a frame apart, so a late frame is made up by
  // a shorter wait; a frame more than one whole frame late starts a new count
  // rather than rushing the next ones to catch up.
  void EndFrame(int framesPerSecond);

 private:
  Now now_;
  SleepUntil sleepUntil_;
  bool started_ = false;
  int rate_ = 0;
  Clock::time_point deadline_;
};

}  // namespace pincut
