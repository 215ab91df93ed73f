/*
 * Connects a component to its scene through its owner: enabling is passed on to the scene, and
 * routines run in the scene's scheduler under this component's name. A component without an owner
 * or scene falls back to the active scene for its routines.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace pincut {

Component::~Component() = default;

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

Scene* Component::scene() const { return owner_ ? owner_->scene() : nullptr; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already changed at this point, so ApplyEnabled sees the new state. Without a scene
  // only the flag is kept.
  if (Scene* s = scene()) s->ApplyEnabled(this);
}

std::string Component::TypeName() const {
  // typeid on *this gives the most derived type; an unregistered one falls back to the compiler's
  // own name.
  if (const ComponentType* t = TypeRegistry::Find(std::type_index(typeid(*this)))) return t->name;
  return typeid(*this).name();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Routines never run on an inactive object (deactivation stops them), so one
  // started there is refused rather than left running behind its back.
  if (IsDestroyed() || (owner_ && owner_->scene() && !owner_->activeInHierarchy())) {
    Log::Error("routine not started on " + TypeName() + " of '" + (owner_ ? owner_->name : std::string()) +
               "': the object is inactive or destroyed");
    return {};
  }
  Scene* s = scene() ? scene() : Scene::Active();
  if (!s) return {};
  return s->routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
  Scene* s = scene() ? scene() : Scene::Active();
  if (s) s->routines().Stop(handle);
}

void Component::StopAllRoutines() {
  Scene* s = scene() ? scene() : Scene::Active();
  // Finds routines by the owner pointer that StartRoutine passed along.
  if (s) s->routines().StopAllOwnedBy(this);
}

}  // namespace pincut
