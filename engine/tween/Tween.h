#pragma once
// Tweens: values that run from where they stand to a target over a time.
//
//   Tweens::Scale(transform(), vec3(1), 0.1f).SetEase(Ease::Linear).OnComplete([] { ... });
//   tweer = Tweens::ShakePosition(cam, 0.3f, 0.5f, 10, 90);
//   tweer.Kill();
//
// A tween starts on its target's scene (the active scene when it has none) and
// reads its start value at its first update, so the value is the one the target
// has when the tween begins to move, not when the call was made. It advances
// once per frame after the timed routines, by game time unless SetRealTime. A
// tween whose target (or owner) is destroyed ends silently: no OnComplete.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/Easing.h"

namespace pincut {

class Object;
class Transform;
struct TweenState;

enum class LoopType { Restart, Yoyo };

// Fast: the shortest way, each axis's turn wrapped into [-180, 180].
// Beyond: the Euler angles interpolated as given (350 -> 10 turns back 340).
enum class RotateMode { Fast, Beyond };

// A cheap, copyable, nullable handle. Every method is harmless on an empty
// handle or a tween that has ended; the setters return the handle for chaining.
class TweenHandle {
 public:
  TweenHandle() = default;

  TweenHandle& SetEase(Ease e);
  // -1 (any negative): endless, never completes. 0 counts as 1.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& OnComplete(std::function<void()> f);
  // Unscaled real time instead of game time.
  TweenHandle& SetRealTime(bool realTime = true);
  // Seconds before the tween starts (and reads its start value). Only before it starts.
  TweenHandle& SetDelay(float seconds);

  // complete = false: stops where it is, no OnComplete. complete = true: jumps
  // to the end (the end of the last loop; the end value for an endless tween)
  // and fires OnComplete first. A tween whose target is gone just ends.
  void Kill(bool complete = false);

  // Running: not finished, not killed, target still there.
  bool IsActive() const;
  // Non-empty: made by a tween call (stays so after the tween has ended).
  explicit operator bool() const { return id_ != 0; }

 private:
  friend class TweenManager;
  TweenHandle(std::weak_ptr<TweenState> state, uint64_t id) : state_(std::move(state)), id_(id) {}
  std::shared_ptr<TweenState> Live() const;

  std::weak_ptr<TweenState> state_;
  uint64_t id_ = 0;
};

// Starting tweens. Every call returns an empty handle when there is no target
// or no scene to run on.
class Tweens {
 public:
  // World position; the one-axis forms change only that axis and re-read the
  // others every update. Snapping rounds to whole units.
  static TweenHandle Move(Transform* t, vec3 to, float duration, bool snapping = false);
  static TweenHandle MoveX(Transform* t, float to, float duration, bool snapping = false);
  static TweenHandle MoveY(Transform* t, float to, float duration, bool snapping = false);
  static TweenHandle MoveZ(Transform* t, float to, float duration, bool snapping = false);
  static TweenHandle LocalMove(Transform* t, vec3 to, float duration, bool snapping = false);
  static TweenHandle LocalMoveX(Transform* t, float to, float duration, bool snapping = false);
  static TweenHandle LocalMoveY(Transform* t, float to, float duration, bool snapping = false);
  static TweenHandle LocalMoveZ(Transform* t, float to, float duration, bool snapping = false);

  // Local scale.
  static TweenHandle Scale(Transform* t, vec3 to, float duration);
  static TweenHandle Scale(Transform* t, float uniform, float duration);
  static TweenHandle ScaleX(Transform* t, float to, float duration);
  static TweenHandle ScaleY(Transform* t, float to, float duration);
  static TweenHandle ScaleZ(Transform* t, float to, float duration);

  // Euler angles in degrees, world or local.
  static TweenHandle Rotate(Transform* t, vec3 eulerTo, float duration, RotateMode mode = RotateMode::Fast);
  static TweenHandle LocalRotate(Transform* t, vec3 eulerTo, float duration, RotateMode mode = RotateMode::Fast);

  // A value through a getter and a setter; T is float, int (rounded), double,
  // vec2, vec3 or vec4. `owner` (may be null) ends the tween silently when it is
  // destroyed, and picks the scene (the active one when it is null).
  template <class T>
  static TweenHandle To(Object* owner, std::function<std::type_identity_t<T>()> getter,
                        std::function<void(std::type_identity_t<T>)> setter, T endValue, float duration);

  // Shakes the local position about where it stands when the shake begins and
  // returns there exactly when the shake runs out. Linear ease by default.
  // `vibrato` swings per second, `randomness` in degrees.
  static TweenHandle ShakePosition(Transform* t, float duration, float strength, int vibrato = 10,
                                   float randomness = 90, bool snapping = false, bool fadeOut = true);
};

// Defined for these types only.
extern template TweenHandle Tweens::To<float>(Object*, std::function<float()>, std::function<void(float)>, float,
                                              float);
extern template TweenHandle Tweens::To<int>(Object*, std::function<int()>, std::function<void(int)>, int, float);
extern template TweenHandle Tweens::To<double>(Object*, std::function<double()>, std::function<void(double)>, double,
                                               float);
extern template TweenHandle Tweens::To<vec2>(Object*, std::function<vec2()>, std::function<void(vec2)>, vec2, float);
extern template TweenHandle Tweens::To<vec3>(Object*, std::function<vec3()>, std::function<void(vec3)>, vec3, float);
extern template TweenHandle Tweens::To<vec4>(Object*, std::function<vec4()>, std::function<void(vec4)>, vec4, float);

}  // namespace pincut
