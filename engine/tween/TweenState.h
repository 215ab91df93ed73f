#pragma once
// The inside of one tween, shared by the manager (owner) and its handles (weak).

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace pincut {

class TweenManager;
class Transform;

// What a tween moves. Begin reads the start value; Apply writes the value at
// eased progress e (0 = start, 1 = end). Both are called only while the target
// is still there.
class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  virtual void Begin() = 0;
  virtual void Apply(float e) = 0;
  // The scene's origin moved by `by` (Scene::ShiftOrigin): a driver that holds
  // world positions of a target below a moved root holds them minus `by`.
  virtual void ShiftOrigin(const glm::dvec3& /*by*/, const std::function<bool(const Transform& root)>& /*moved*/) {}
};

struct TweenState {
  uint64_t id = 0;
  TweenManager* manager = nullptr;  // cleared when the manager goes
  std::unique_ptr<TweenDriver> driver;
  std::weak_ptr<Object> target;
  bool hasTarget = false;

  double duration = 0;
  double delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // negative: endless
  LoopType loopType = LoopType::Restart;
  bool realTime = false;
  std::function<void()> onComplete;

  double elapsed = 0;  // including the delay
  bool started = false;
  bool killed = false;
  bool finished = false;

  bool Over() const { return killed || finished; }
  bool TargetGone() const {
    if (!hasTarget) return false;
    auto t = target.lock();
    return !t || t->IsDestroyed();
  }
};

}  // namespace pincut
