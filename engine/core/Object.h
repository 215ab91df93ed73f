#pragma once
#include <memory>

namespace pincut {

// Common base of scene objects and components: what a Ref<T> points at.
// Objects are owned by shared_ptr (the scene tree, or whoever holds an object
// outside any scene); Refs hold weak pointers and read as empty once the target
// is destroyed, even while a frame's snapshot still keeps it in memory.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  bool IsDestroyed() const { return destroyed_; }

 protected:
  friend class Scene;
  friend class SceneObject;
  bool destroyed_ = false;
};

}  // namespace pincut
