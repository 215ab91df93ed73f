#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace pincut {
namespace {

// Float sums of frame times land a hair short of round numbers (12 frames of
// 1/60 s read 0.19999...); without this a 0.2 s tween would take a 13th frame.
constexpr double kTimeEpsilon = 1e-6;

// Getters, setters and completions are game code: what they throw is reported
// and ends that tween, never the frame.
template <class F>
bool Guard(TweenState& s, const char* what, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string("a tween's ") + what + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string("a tween's ") + what + " failed");
  }
  s.killed = true;
  return false;
}

}  // namespace

TweenManager::TweenManager(const Clock& clock) : clock_(clock), lastRealtime_(clock.realtimeSinceStartup) {}

TweenManager::~TweenManager() {
  for (auto& s : tweens_) s->manager = nullptr;
}

TweenHandle TweenManager::Start(std::unique_ptr<TweenDriver> driver, Object* target, float duration) {
  if (!driver) return {};
  if (target && target->IsDestroyed()) return {};
  auto s = std::make_shared<TweenState>();
  s->id = nextId_++;
  s->manager = this;
  s->driver = std::move(driver);
  s->hasTarget = target != nullptr;
  if (target) s->target = target->weak_from_this();
  s->duration = std::isfinite(duration) && duration > 0 ? duration : 0;
  tweens_.push_back(s);
  return TweenHandle(s, s->id);
}

int TweenManager::Count() const {
  return int(std::count_if(tweens_.begin(), tweens_.end(), [](auto& s) { return !s->Over(); }));
}

void TweenManager::ShiftOrigin(const glm::dvec3& by, const std::function<bool(const Transform& root)>& moved) {
  for (const auto& s : tweens_)
    if (!s->Over() && s->driver) s->driver->ShiftOrigin(by, moved);
}

void TweenManager::Advance() {
  if (advancing_) return;
  const double gameDelta = clock_.deltaTime;
  // Real time as the routines count it: the unclamped frame times given to Tick.
  const double realDelta = std::max(0.0, clock_.realtimeSinceStartup - lastRealtime_);
  lastRealtime_ = clock_.realtimeSinceStartup;

  advancing_ = true;
  // Only the tweens that exist now; those started on the way wait a frame.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<TweenState> s = tweens_[i];
    if (!s->Over()) Step(*s, gameDelta, realDelta);
  }
  advancing_ = false;
  std::erase_if(tweens_, [](auto& s) { return s->Over(); });
}

void TweenManager::Step(TweenState& s, double gameDelta, double realDelta) {
  if (s.TargetGone()) {
    s.finished = true;
    return;
  }
  s.elapsed += s.realTime ? realDelta : gameDelta;
  if (!s.started) {
    if (s.elapsed + kTimeEpsilon < s.delay) return;
    s.started = true;
    if (!Guard(s, "start", [&] { s.driver->Begin(); }) || s.Over()) return;
  }
  const double t = std::max(0.0, s.elapsed - s.delay);
  const bool endless = s.loops < 0;
  if (!endless && t + kTimeEpsilon >= s.duration * s.loops) {
    if (ApplyEnd(s) && !s.Over()) FireComplete(s);
    return;
  }
  float progress = 1;
  if (s.duration > 0) {
    const double p = t / s.duration;
    const double loop = std::floor(p);
    const double f = std::clamp(p - loop, 0.0, 1.0);
    const bool backwards = s.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0;
    progress = float(backwards ? 1 - f : f);
  }
  const float e = EaseValue(s.ease, progress);
  Guard(s, "setter", [&] { s.driver->Apply(e); });
}

bool TweenManager::ApplyEnd(TweenState& s) {
  // A yoyo with an even number of loops ends where it started.
  const bool atStart = s.loops > 0 && s.loopType == LoopType::Yoyo && s.loops % 2 == 0;
  return Guard(s, "setter", [&] { s.driver->Apply(atStart ? 0.0f : 1.0f); });
}

void TweenManager::FireComplete(TweenState& s) {
  // Ended before the call: a completion that kills or restarts tweens, this
  // one included, cannot fire it twice.
  s.finished = true;
  auto f = std::move(s.onComplete);
  s.onComplete = nullptr;
  if (f) Guard(s, "completion", f);
}

void TweenManager::Kill(const std::shared_ptr<TweenState>& state, bool complete) {
  TweenState& s = *state;
  if (s.Over()) return;
  if (complete && !s.TargetGone()) {
    bool ok = true;
    if (!s.started) {
      s.started = true;
      ok = Guard(s, "start", [&] { s.driver->Begin(); });
    }
    if (ok) ok = ApplyEnd(s);
    if (ok && !s.Over()) FireComplete(s);
  }
  s.killed = true;
  // Inside Advance the list is being walked: the sweep at its end removes it.
  if (!advancing_) std::erase(tweens_, state);
}

}  // namespace pincut
