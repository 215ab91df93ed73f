#include "engine/core/FrameRateCap.h"

#include <thread>

namespace pincut {

FrameRateCap::FrameRateCap()
    : FrameRateCap([] { return Clock::now(); }, [](Clock::time_point t) { std::this_thread::sleep_until(t); }) {}

FrameRateCap::FrameRateCap(Now now, SleepUntil sleepUntil) : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {}

void FrameRateCap::EndFrame(int framesPerSecond) {
  if (framesPerSecond <= 0) {
    started_ = false;
    return;
  }
  const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
  const Clock::time_point now = now_();
  // The first capped frame or a new rate: the count starts from now.
  if (!started_ || framesPerSecond != rate_) {
    started_ = true;
    rate_ = framesPerSecond;
    deadline_ = now;
    return;
  }
  deadline_ += frame;
  // A whole frame behind (a hitch, a debugger): start again from now rather
  // than rush the next frames to catch up.
  if (now > deadline_ + frame) {
    deadline_ = now;
    return;
  }
  if (now < deadline_) sleepUntil_(deadline_);
}

}  // namespace pincut
