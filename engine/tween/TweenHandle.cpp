/*
 * Applies handle calls to the shared tween state. Live locks the weak reference and yields null
 * once the tween has ended, so a setter on a stale handle changes nothing and still chains. Kill
 * goes through the manager, which keeps the list.
 */
#include <algorithm>
#include <cmath>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace pincut {

std::shared_ptr<TweenState> TweenHandle::Live() const {
  auto s = state_.lock();
  return s && !s->Over() ? s : nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease e) {
  if (auto s = Live()) s->ease = e;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (auto s = Live()) {
    s->loops = loops < 0 ? -1 : std::max(1, loops);
    s->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> f) {
  if (auto s = Live()) s->onComplete = std::move(f);
  return *this;
}

TweenHandle& TweenHandle::SetRealTime(bool realTime) {
  if (auto s = Live()) s->realTime = realTime;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // Elapsed time is measured against the delay, so changing it after the start would make the
  // value jump.
  if (auto s = Live(); s && !s->started) s->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  return *this;
}

void TweenHandle::Kill(bool complete) {
  // A local owner: the manager may drop its own reference on the way.
  if (auto s = Live(); s && s->manager) s->manager->Kill(s, complete);
}

bool TweenHandle::IsActive() const {
  auto s = Live();
  return s && !s->TargetGone();
}

}  // namespace pincut
