/*
 * Builds the nodes of the scene tree and keeps the scene informed of their active state. Create
 * gives a node its Transform as first component, and both Walk and the parent lookups go through
 * it. SetActive and AddComponent pass on to the scene's WakeTree or SleepTree, but only for a node
 * that has a scene.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace pincut {

std::shared_ptr<SceneObject> SceneObject::Create(std::string name) {
  // The constructor is private, so make_shared could not call it.
  std::shared_ptr<SceneObject> o(new SceneObject());
  o->name = std::move(name);
  auto t = std::make_shared<Transform>();
  o->transform_ = t.get();
  t->owner_ = o.get();
  o->components_.push_back(std::move(t));
  return o;
}

SceneObject::~SceneObject() {
  // Children go first, so that no child outlives the transform it points at.
  if (transform_) transform_->children_.clear();
}

void SceneObject::Walk(const std::function<void(const SceneObject*)>& f, bool includeInactive) const {
  if (!includeInactive && !activeSelf_) return;
  f(this);
  for (auto& c : transform_->children_) c->Walk(f, includeInactive);
}

SceneObject* SceneObject::parentObject() const {
  Transform* p = transform_->parent();
  return p ? p->gameObject() : nullptr;
}

bool SceneObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (!t->gameObject()->activeSelf_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent both readings are false, so the flag changes but nothing is woken or
  // put to sleep.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  const bool now = activeInHierarchy();
  if (!scene_ || was == now) return;
  if (now)
    scene_->WakeTree(this);
  else
    scene_->SleepTree(this);
}

Component* SceneObject::AddComponent(std::shared_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = this;
  components_.push_back(std::move(component));
  if (scene_ && activeInHierarchy()) scene_->WakeTree(this);
  return raw;
}

}  // namespace pincut
