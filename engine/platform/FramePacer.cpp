#include "engine/platform/FramePacer.h"

#include <algorithm>

namespace pincut {

namespace {
constexpr double kFirstStep = 1.0 / 60;
}

void FramePacer::SetTarget(int targetFrameRate) {
  const double interval = targetFrameRate > 0 ? 1.0 / targetFrameRate : 0;
  if (interval == interval_) return;
  interval_ = interval;
  due_ = lastTick_ + interval_;
}

bool FramePacer::OnDisplayFrame(double seconds, float& tickSeconds) {
  const double step = interval_ > 0 ? interval_ : kFirstStep;
  if (!started_ || seconds - lastTick_ > kPauseSeconds || seconds < lastTick_) {
    started_ = true;
    lastTick_ = seconds;
    due_ = seconds + interval_;
    tickSeconds = float(step);
    return true;
  }
  if (interval_ > 0) {
    if (seconds < due_ - interval_ / 4) return false;
    due_ += interval_;
    // Far behind (a slow frame): start counting again from now rather than
    // ticking every frame to catch up.
    if (due_ < seconds) due_ = seconds + interval_;
  }
  tickSeconds = float(std::min(seconds - lastTick_, kMaxTickSeconds));
  lastTick_ = seconds;
  return true;
}

}  // namespace pincut
