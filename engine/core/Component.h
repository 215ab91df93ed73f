#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace pincut {

class SceneObject;
class Transform;
class Scene;
struct Collision;
class Collider;

// A behaviour attached to a scene object. The frame loop calls the hooks:
//   Awake      once, when created or instantiated if its object is active in the
//              hierarchy, otherwise when first activated (even if disabled)
//   OnEnable / OnDisable  when it becomes (in)active and enabled
//   Start      once, while enabled, before its first FixedUpdate or Update
//   FixedUpdate every 0.02 s physics step; Update every frame
//   OnCollisionEnter / OnTriggerEnter  from the physics step
//   OnDestroy  when destroyed, if its object was ever active
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject* gameObject() const { return owner_; }
  Transform* transform() const;
  Scene* scene() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy of a scene.
  bool isActiveAndEnabled() const { return enableApplied_; }

  // The type name that content files use (the registered name).
  std::string TypeName() const;

  // Serialised fields (see Fields.h).
  virtual void Fields(FieldVisitor&) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnDestroy() {}
  // The scene's origin moved by `by` and this object with it (Scene::ShiftOrigin):
  // a component that keeps world positions across frames keeps them minus `by`.
  virtual void OnOriginShift(const glm::dvec3& /*by*/) {}

  // Calls by name from outside the code: animation events, the methods that
  // content wires to buttons, and messages from the host app. A component
  // answers only the names it declares (a fixed switch in its override) and
  // returns true when it handled one; nothing is ever looked up by reflection.
  // Host messages have an entry of their own: the host (or anything that can
  // post to it) must never reach what a button is wired to.
  virtual bool OnAnimationEvent(std::string_view /*function*/) { return false; }
  virtual bool OnMessage(std::string_view /*method*/, const std::string& /*argument*/) { return false; }
  virtual bool OnHostMessage(std::string_view /*method*/, const std::string& /*argument*/) { return false; }

  // Timed routines owned by this component (stopped with it).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  bool wasAwoken() const { return awoken_; }
  bool wasStarted() const { return started_; }

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableApplied_ = false;
};

}  // namespace pincut

// GetComponent and friends are defined with SceneObject.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
