#pragma once
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/Object.h"

namespace pincut {

// Thrown when code goes through an empty Ref. The frame loop catches it around
// every component callback and reports it on the engine's error channel, so a
// missing reference costs one callback, never the game.
class NullRefError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(std::weak_ptr<Object> target) : target_(std::move(target)) {}

  Object* GetObject() const {
    auto strong = target_.lock();
    if (!strong || strong->IsDestroyed()) return nullptr;
    return strong.get();
  }
  void SetObject(Object* object) { target_ = object ? object->weak_from_this() : std::weak_ptr<Object>(); }
  void Reset() { target_.reset(); }

 protected:
  std::weak_ptr<Object> target_;
};

// A handle to a scene object or component that may go away. Empty once the
// target (or the object that owns it) is destroyed.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { SetObject(p); }
  Ref(const std::shared_ptr<T>& p) { SetObject(p.get()); }

  T* get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const {
    T* p = get();
    if (!p) throw NullRefError(std::string("empty reference to ") + typeid(T).name());
    return p;
  }
  T& operator*() const { return *operator->(); }
  // Converts to the raw pointer (null when empty): `if (ref)`, `ref == nullptr`
  // and passing a Ref where a T* is expected all read the live target.
  operator T*() const { return get(); }
};

}  // namespace pincut
