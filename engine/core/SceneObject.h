#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace pincut {

class Component;
class Transform;
class Scene;

// A node of the scene tree: a name, a tag, an active flag and components, of
// which the first is always its Transform. Children are owned through the
// Transform; roots by their Scene; an object outside any scene by whoever holds
// its shared_ptr (it gets no frame calls until it joins a scene).
class SceneObject : public Object {
 public:
  // A new object outside any scene, with its Transform.
  static std::shared_ptr<SceneObject> Create(std::string name = "GameObject");
  ~SceneObject() override;

  std::string name;
  std::string tag = "Untagged";
  // Kept (as a root) when another scene is loaded.
  bool dontDestroyOnLoad = false;

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <class T>
  T* AddComponent() {
    auto c = std::make_shared<T>();
    T* raw = c.get();
    AddComponent(std::move(c));
    return raw;
  }
  // Attaches and, if this object is live and active, wakes it at once.
  Component* AddComponent(std::shared_ptr<Component> component);
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    return out;
  }
  // Depth first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  std::shared_ptr<SceneObject> shared() { return std::static_pointer_cast<SceneObject>(shared_from_this()); }

 private:
  friend class Transform;
  friend class Scene;
  friend class Component;
  SceneObject() = default;

  // Depth-first walk over this object and its descendants.
  void Walk(const std::function<void(const SceneObject*)>& f, bool includeInactive) const;
  SceneObject* parentObject() const;

  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace pincut

namespace pincut {

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  Walk(
      [&](const SceneObject* o) {
        if (!found) found = o->template GetComponent<T>();
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  Walk(
      [&](const SceneObject* o) {
        for (T* t : o->template GetComponents<T>()) out.push_back(t);
      },
      includeInactive);
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parentObject())
    if (T* c = o->template GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->template GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_ ? owner_->template GetComponentInChildren<T>(includeInactive) : nullptr;
}

}  // namespace pincut
