/*
 * Builds the drivers that tweens run and hands each to the manager of the target's scene. A public
 * call packs its target and end value into a driver; the manager later calls Begin once, when the
 * delay is over, to read the start value, and then Apply with eased progress to write the value.
 * The transform drivers hold their target through a Ref and do nothing when it yields null. When
 * the scene's origin moves, the drivers that store positions shift them, so a running tween keeps
 * its course.
 */
#include <cmath>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Shake.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace pincut {
namespace {

// a·(1 − e) + b·e rather than a + (b − a)·e: exact at both ends.
template <class T>
T Lerp(const T& a, const T& b, float e) {
  return a * (1 - e) + b * e;
}

// A null target fails both casts and ends up on the active scene, and so does an object whose own
// scene is null.
TweenManager* ManagerFor(Object* target) {
  Scene* scene = nullptr;
  if (auto* c = dynamic_cast<Component*>(target))
    scene = c->scene();
  else if (auto* o = dynamic_cast<SceneObject*>(target))
    scene = o->scene();
  if (!scene) scene = Scene::Active();
  return scene ? &scene->tweens() : nullptr;
}

TweenHandle StartOn(Transform* t, std::unique_ptr<TweenDriver> driver, float duration) {
  // On this path the finished driver is dropped with its unique_ptr, and the caller gets an empty
  // handle.
  if (!t || t->IsDestroyed()) return {};
  TweenManager* m = ManagerFor(t);
  return m ? m->Start(std::move(driver), t, duration) : TweenHandle();
}

enum class VectorProperty { Position, LocalPosition, LocalScale };

// A position or scale, whole or one axis (the other axes are re-read and kept).
class VectorDriver : public TweenDriver {
 public:
  VectorDriver(Transform* t, VectorProperty property, int axis, vec3 to, bool snapping)
      : target_(t), property_(property), axis_(axis), to_(to), snapping_(snapping) {}

  void Begin() override {
    if (Transform* t = target_.get()) from_ = Read(*t);
  }

  void ShiftOrigin(const glm::dvec3& by, const std::function<bool(const Transform& root)>& moved) override {
    Transform* t = target_.get();
    // A scale has no place in the world, and a target under a root that stayed put keeps its
    // coordinates.
    if (!t || property_ == VectorProperty::LocalScale || !moved(*t->root())) return;
    // A root's local position is its world position.
    if (property_ == VectorProperty::LocalPosition && t->parent()) return;
    // Both ends move by the same amount, so progress is untouched: a move from 1000 to 1010 with a
    // shift of 1000 goes on from 0 to 10. Before Begin the change to from_ is of no account, as
    // Begin overwrites it, but to_ must shift even then.
    from_ = vec3(glm::dvec3(from_) - by);
    to_ = vec3(glm::dvec3(to_) - by);
  }

  void Apply(float e) override {
    Transform* t = target_.get();
    if (!t) return;
    vec3 v;
    if (axis_ < 0) {
      v = Lerp(from_, to_, e);
      if (snapping_) v = glm::round(v);
    } else {
      // Reading the current value each time lets a MoveX and a MoveY run on one transform without
      // undoing each other.
      v = Read(*t);
      v[axis_] = Lerp(from_[axis_], to_[axis_], e);
      if (snapping_) v[axis_] = std::round(v[axis_]);
    }
    switch (property_) {
      case VectorProperty::Position:
        t->SetPosition(v);
        break;
      case VectorProperty::LocalPosition:
        t->SetLocalPosition(v);
        break;
      case VectorProperty::LocalScale:
        t->SetLocalScale(v);
        break;
    }
  }

 private:
  vec3 Read(const Transform& t) const {
    switch (property_) {
      case VectorProperty::Position:
        return t.position();
      case VectorProperty::LocalPosition:
        return t.localPosition();
      case VectorProperty::LocalScale:
        return t.localScale();
    }
    // None of the three properties gets here; it gives the function a result on every path.
    return vec3(0);
  }

  Ref<Transform> target_;
  VectorProperty property_;
  // Negative means the whole vector; 0, 1 or 2 picks x, y or z, and then only that component of
  // from_ and to_ is used.
  int axis_;
  vec3 to_;
  vec3 from_{0};
  // Rounding covers the end value too: a move to 2.4 comes to rest at 2.
  bool snapping_;
};

// Interpolates Euler angles axis by axis. end_ is the angle to head for, which may lie outside one
// turn; exact_ is the angle written on arrival.
class RotateDriver : public TweenDriver {
 public:
  RotateDriver(Transform* t, bool local, vec3 to, RotateMode mode) : target_(t), local_(local), to_(to), mode_(mode) {}

  void Begin() override {
    Transform* t = target_.get();
    if (!t) return;
    from_ = local_ ? t->localEulerAngles() : t->eulerAngles();
    if (mode_ == RotateMode::Fast) {
      for (int i = 0; i < 3; ++i) {
        exact_[i] = WrapAngle360(to_[i]);
        // From 350 to 10 the difference of -340 wraps to 20, so end_ is 370 and the halfway point
        // is 360: a turn of 20 degrees forward instead of 340 back.
        end_[i] = from_[i] + WrapAngle180(exact_[i] - from_[i]);
      }
    } else {
      end_ = exact_ = to_;
    }
  }

  void Apply(float e) override {
    Transform* t = target_.get();
    if (!t) return;
    // Arrival writes 10 rather than 370 in that case, free of the rounding in the sum above. A
    // yoyo that ends at its start gets e = 0 and so lands on from_.
    const vec3 euler = e >= 1 ? exact_ : Lerp(from_, end_, e);
    if (local_)
      t->SetLocalEulerAngles(euler);
    else
      t->SetEulerAngles(euler);
  }

 private:
  Ref<Transform> target_;
  bool local_;
  vec3 to_;
  RotateMode mode_;
  vec3 from_{0}, end_{0}, exact_{0};
};

// Adds the path's offsets to the local position read in Begin. The path is drawn before the tween
// starts, so with endless or repeated loops each loop runs through the same swings.
class ShakeDriver : public TweenDriver {
 public:
  ShakeDriver(Transform* t, ShakePath path, bool snapping) : target_(t), path_(std::move(path)), snapping_(snapping) {}

  void Begin() override {
    if (Transform* t = target_.get()) origin_ = t->localPosition();
  }

  void ShiftOrigin(const glm::dvec3& by, const std::function<bool(const Transform& root)>& moved) override {
    Transform* t = target_.get();
    // Only a root's local position is tied to the scene's origin; without a parent the target is
    // its own root, so it is passed to moved directly.
    if (t && !t->parent() && moved(*t)) origin_ = vec3(glm::dvec3(origin_) - by);
  }

  void Apply(float e) override {
    Transform* t = target_.get();
    if (!t) return;
    // Offsets are added to the stored origin, not to the current position, so they cannot pile up;
    // in turn, other writes to the local position during the shake are overwritten.
    vec3 p = origin_ + path_.OffsetAt(e);
    if (snapping_) p = glm::round(p);
    t->SetLocalPosition(p);
  }

 private:
  Ref<Transform> target_;
  ShakePath path_;
  bool snapping_;
  vec3 origin_{0};
};

// Keeps the empty ShiftOrigin: nothing here tells whether a value read through a getter is a
// position.
template <class T>
class ValueDriver : public TweenDriver {
 public:
  ValueDriver(std::function<T()> getter, std::function<void(T)> setter, T to)
      : getter_(std::move(getter)), setter_(std::move(setter)), to_(to) {}

  // Without a getter the tween holds the end value from its first update.
  void Begin() override { from_ = getter_ ? getter_() : to_; }

  void Apply(float e) override {
    // Calling an empty std::function throws, which would end the tween as failed; this way it runs
    // its time and still completes.
    if (!setter_) return;
    // Integers are interpolated as doubles and rounded to the nearest: 0 to 3 at e = 0.5 gives 1.5
    // and so 2, where converting straight to int would cut it to 1.
    if constexpr (std::is_same_v<T, int>)
      setter_(int(std::lround(Lerp(double(from_), double(to_), e))));
    else
      setter_(Lerp(from_, to_, e));
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T to_;
  T from_{};
};

TweenHandle VectorTween(Transform* t, VectorProperty property, int axis, vec3 to, float duration, bool snapping) {
  return StartOn(t, std::make_unique<VectorDriver>(t, property, axis, to, snapping), duration);
}

// The zeros on the other axes are fillers; a one-axis driver does not write them.
vec3 OnAxis(int axis, float value) {
  vec3 v(0);
  v[axis] = value;
  return v;
}

}  // namespace

TweenHandle Tweens::Move(Transform* t, vec3 to, float duration, bool snapping) {
  return VectorTween(t, VectorProperty::Position, -1, to, duration, snapping);
}
TweenHandle Tweens::MoveX(Transform* t, float to, float duration, bool snapping) {
  return VectorTween(t, VectorProperty::Position, 0, OnAxis(0, to), duration, snapping);
}
TweenHandle Tweens::MoveY(Transform* t, float to, float duration, bool snapping) {
  return VectorTween(t, VectorProperty::Position, 1, OnAxis(1, to), duration, snapping);
}
TweenHandle Tweens::MoveZ(Transform* t, float to, float duration, bool snapping) {
  return VectorTween(t, VectorProperty::Position, 2, OnAxis(2, to), duration, snapping);
}
TweenHandle Tweens::LocalMove(Transform* t, vec3 to, float duration, bool snapping) {
  return VectorTween(t, VectorProperty::LocalPosition, -1, to, duration, snapping);
}
TweenHandle Tweens::LocalMoveX(Transform* t, float to, float duration, bool snapping) {
  return VectorTween(t, VectorProperty::LocalPosition, 0, OnAxis(0, to), duration, snapping);
}
TweenHandle Tweens::LocalMoveY(Transform* t, float to, float duration, bool snapping) {
  return VectorTween(t, VectorProperty::LocalPosition, 1, OnAxis(1, to), duration, snapping);
}
TweenHandle Tweens::LocalMoveZ(Transform* t, float to, float duration, bool snapping) {
  return VectorTween(t, VectorProperty::LocalPosition, 2, OnAxis(2, to), duration, snapping);
}

TweenHandle Tweens::Scale(Transform* t, vec3 to, float duration) {
  return VectorTween(t, VectorProperty::LocalScale, -1, to, duration, false);
}
TweenHandle Tweens::Scale(Transform* t, float uniform, float duration) {
  return VectorTween(t, VectorProperty::LocalScale, -1, vec3(uniform), duration, false);
}
TweenHandle Tweens::ScaleX(Transform* t, float to, float duration) {
  return VectorTween(t, VectorProperty::LocalScale, 0, OnAxis(0, to), duration, false);
}
TweenHandle Tweens::ScaleY(Transform* t, float to, float duration) {
  return VectorTween(t, VectorProperty::LocalScale, 1, OnAxis(1, to), duration, false);
}
TweenHandle Tweens::ScaleZ(Transform* t, float to, float duration) {
  return VectorTween(t, VectorProperty::LocalScale, 2, OnAxis(2, to), duration, false);
}

TweenHandle Tweens::Rotate(Transform* t, vec3 eulerTo, float duration, RotateMode mode) {
  return StartOn(t, std::make_unique<RotateDriver>(t, false, eulerTo, mode), duration);
}
TweenHandle Tweens::LocalRotate(Transform* t, vec3 eulerTo, float duration, RotateMode mode) {
  return StartOn(t, std::make_unique<RotateDriver>(t, true, eulerTo, mode), duration);
}

TweenHandle Tweens::ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                                  bool snapping, bool fadeOut) {
  // Checked before the path is made, so a call without a live target draws no random numbers.
  if (!t || t->IsDestroyed()) return {};
  ShakePath path = MakeShakePath(duration, strength, vibrato, randomness, fadeOut);
  // The waypoints carry their own timing, which the default OutQuad would distort. A caller can
  // still chain another SetEase, and on an empty handle this one does nothing.
  return StartOn(t, std::make_unique<ShakeDriver>(t, std::move(path), snapping), duration).SetEase(Ease::Linear);
}

// T is deduced from endValue alone, which lets lambdas convert to the function types: 5 makes an
// int tween, 5.0f a float one.
template <class T>
TweenHandle Tweens::To(Object* owner, std::function<std::type_identity_t<T>()> getter,
                       std::function<void(std::type_identity_t<T>)> setter, T endValue, float duration) {
  if (owner && owner->IsDestroyed()) return {};
  TweenManager* m = ManagerFor(owner);
  if (!m) return {};
  return m->Start(std::make_unique<ValueDriver<T>>(std::move(getter), std::move(setter), endValue), owner, duration);
}

// The template's body is visible only here, so another value type needs its own instantiation in
// this list.
template TweenHandle Tweens::To<float>(Object*, std::function<float()>, std::function<void(float)>, float, float);
template TweenHandle Tweens::To<int>(Object*, std::function<int()>, std::function<void(int)>, int, float);
template TweenHandle Tweens::To<double>(Object*, std::function<double()>, std::function<void(double)>, double, float);
template TweenHandle Tweens::To<vec2>(Object*, std::function<vec2()>, std::function<void(vec2)>, vec2, float);
template TweenHandle Tweens::To<vec3>(Object*, std::function<vec3()>, std::function<void(vec3)>, vec3, float);
template TweenHandle Tweens::To<vec4>(Object*, std::function<vec4()>, std::function<void(vec4)>, vec4, float);

}  // namespace pincut
