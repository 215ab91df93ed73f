#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routine/Scheduler.h"

namespace pincut {

class TweenManager;
class Scene;

// An engine facility that takes part in the frame (input, physics, drawing).
// Made on first use by Scene::System<T>().
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // Before anything else of the frame (input state).
  virtual void FrameBegin(Scene&) {}
  // Inside each fixed step, after every FixedUpdate (ropes, physics, contacts).
  virtual void FixedStep(Scene&, float) {}
  // After end-of-frame destruction.
  virtual void Render(Scene&) {}
  // The scene's origin moved by `by` (Scene::ShiftOrigin), and with it the
  // roots `moved` names: what a system keeps in world space moves along.
  virtual void OnOriginShift(Scene&, const glm::dvec3& /*by*/,
                             const std::function<bool(const Transform& root)>& /*moved*/) {}
  // Lower runs first.
  virtual int Order() const { return 0; }
};

// The scene: its root objects, its clock, routines, tweens and systems.
//
// One Tick(frameSeconds):
//   input (systems' FrameBegin) -> Start of components not yet started ->
//   fixed steps due by the accumulator (each: FixedUpdate, systems' FixedStep) ->
//   Update -> routines -> tweens -> end-of-frame destruction -> Render.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene that static facades (Time, Destroy, Camera::main) act on: the one
  // made active last, by default the one constructed last.
  static Scene* Active();
  void MakeActive();

  // A new, active object in this scene (as a root, or under `parent`).
  SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Puts an object made outside any scene into this one and wakes its components.
  SceneObject* Adopt(std::shared_ptr<SceneObject> object, Transform* parent = nullptr, bool worldPositionStays = false);
  const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }

  // Replaces every root not marked dontDestroyOnLoad, then calls `build`.
  bool Load(const std::function<bool(Scene&)>& build);

  void Tick(float frameSeconds);

  // Where the scene's (0, 0, 0) stands in the world. Scene coordinates are
  // world coordinates minus the origin, so that content far out along an axis
  // is simulated and drawn near zero, where a float still resolves far below a
  // millimetre; what speaks world coordinates to the outside (scripts,
  // reports) adds it back.
  const glm::dvec3& origin() const { return origin_; }
  // Moves the origin by `by`: every root object except those `stays` keeps
  // (screen-space UI) moves by -by, bodies and ropes with it and velocities
  // kept, and so do the world positions the running tweens of those objects
  // hold; their components hear of it (Component::OnOriginShift) for the
  // world positions they keep themselves.
  void ShiftOrigin(const glm::dvec3& by, const std::function<bool(const SceneObject& root)>& stays = {});

  // At the end of the current frame, or `delay` seconds of game time later.
  static void Destroy(SceneObject* object, float delay = 0);
  static void Destroy(Component* component, float delay = 0);
  // Now. Not from inside the object's own callbacks.
  static void DestroyImmediate(SceneObject* object);

  // Active objects by name ("Canvas/Panel" walks from a root), or by tag.
  SceneObject* Find(std::string_view nameOrPath) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  // Every live component of type T in depth-first order.
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const;
  template <class T>
  T* FindFirst(bool includeInactive = false) const;

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Scheduler& routines() { return *scheduler_; }
  TweenManager& tweens() { return *tweens_; }

  template <class T>
  T& System();
  template <class T>
  T* FindSystem() const;

  // Runs a component callback, reporting (not propagating) what it throws.
  static void Invoke(Component* c, const char* hook, const std::function<void()>& f);

  // Wakes what became live and active below `object` (used by SetActive, Adopt
  // and instantiation; safe to call more than once).
  void WakeTree(SceneObject* object);
  // Applies OnDisable and routine stops below an object that left the active hierarchy.
  void SleepTree(SceneObject* object);
  void RunPendingStarts();

 private:
  friend class SceneObject;
  friend class Transform;
  friend class Component;
  struct PendingDestroy {
    std::weak_ptr<Object> target;
    double due;
  };

  void DestroyNow(SceneObject* object);
  static void MarkDestroyed(SceneObject* object);
  static void MarkTreeDestroyed(SceneObject* object);
  void DestroyComponentNow(Component* c);
  void CollectLive(std::vector<std::shared_ptr<Component>>& out) const;
  void RunFixedStep();
  void ApplyEnabled(Component* c);
  SceneObject* AddRootObject(std::shared_ptr<SceneObject> object, int index = -1);
  void RemoveRoot(SceneObject* object);
  void ProcessDestroys(bool all);
  SceneSystem* AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system);
  // The systems in their order, as a copy a loop can run while one is added.
  std::vector<SceneSystem*> SystemsNow() const;

  Clock clock_;
  glm::dvec3 origin_{0};
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<TweenManager> tweens_;
  std::vector<std::shared_ptr<SceneObject>> roots_;
  std::vector<std::weak_ptr<Component>> pendingStart_;
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;
  std::vector<std::shared_ptr<Component>> scratch_;
  // What was destroyed during this frame, kept in memory until its end.
  std::vector<std::shared_ptr<Object>> graveyard_;
};

template <class T>
std::vector<T*> Scene::FindAll(bool includeInactive) const {
  std::vector<T*> out;
  for (auto& root : roots_)
    for (T* t : root->GetComponentsInChildren<T>(includeInactive))
      if (!t->IsDestroyed()) out.push_back(t);
  return out;
}

template <class T>
T* Scene::FindFirst(bool includeInactive) const {
  for (auto& root : roots_)
    if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T& Scene::System() {
  if (T* s = FindSystem<T>()) return *s;
  return *static_cast<T*>(AddSystem(std::type_index(typeid(T)), std::make_unique<T>(*this)));
}

template <class T>
T* Scene::FindSystem() const {
  for (auto& [type, system] : systems_)
    if (type == std::type_index(typeid(T))) return static_cast<T*>(system.get());
  return nullptr;
}

}  // namespace pincut
