/*
 * Keeps local position, rotation and scale as the source and derives the world pose from them on
 * demand. Setters write local values, the world ones converting through the parent first, and then
 * call Changed, which marks the subtree dirty. The matrix is rebuilt when next asked for. Detach
 * and Attach edit only links and child lists, so SetParent calls Changed after them and then
 * settles scene and active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace pincut {
namespace {
// One counter serves all transforms, so a later change carries a higher version than an earlier
// one anywhere.
uint64_t g_version = 0;
}

void Transform::Changed() {
  // Every descendant's world pose moved too. No early stop at an already-dirty
  // child: the physics sync needs each version bumped on every change.
  const uint64_t v = ++g_version;
  std::vector<Transform*> stack{this};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->dirty_ = true;
    t->version_ = v;
    for (auto& c : t->children_) stack.push_back(c->transform());
  }
}

void Transform::SetLocalPosition(vec3 p) {
  localPosition_ = p;
  Changed();
}

void Transform::SetLocalRotation(quat q) {
  localRotation_ = glm::normalize(q);
  Changed();
}

void Transform::SetLocalScale(vec3 s) {
  localScale_ = s;
  Changed();
}

const mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0). The parent call climbs only as far
    // as there are dirty ancestors.
    mat4 local =
        glm::translate(mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(mat4(1), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

vec3 Transform::position() const { return vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(vec3 p) {
  localPosition_ = parent_ ? vec3(parent_->worldToLocalMatrix() * vec4(p, 1)) : p;
  Changed();
}

quat Transform::rotation() const {
  // Composed from the quaternions up the parent chain, not taken from the matrix, so scale cannot
  // distort it.
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(quat q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Changed();
}

void Transform::SetPositionAndRotation(vec3 p, quat q) {
  localPosition_ = parent_ ? vec3(parent_->worldToLocalMatrix() * vec4(p, 1)) : p;
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Changed();
}

vec3 Transform::lossyScale() const {
  vec3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::SetRight(vec3 direction) {
  // A vector this short gives no usable heading, so the rotation stays as it is.
  if (glm::length(direction) < 1e-12f) return;
  SetRotation(FromToRotation(vec3(1, 0, 0), direction));
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return children_[index]->transform();
}

// Takes one name per pass: "Root/Slot 1" looks for "Root", then for "Slot 1" below it. The first
// live match among siblings is followed without backtracking. An empty path returns this
// transform, a missing name null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto& c : cur->children_)
      if (!c->IsDestroyed() && c->name == part) {
        next = c->transform();
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  // A root outside any scene has no sibling list; its own children stand in, it is not found among
  // them, and the result is 0.
  const auto& list =
      parent_ ? parent_->children_ : (gameObject()->scene() ? gameObject()->scene()->roots() : children_);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == gameObject()) return int(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  SceneObject* self = gameObject();
  auto& list = parent_ ? parent_->children_ : (self->scene() ? self->scene()->roots_ : children_);
  auto it = std::find_if(list.begin(), list.end(), [self](auto& o) { return o.get() == self; });
  if (it == list.end()) return;
  auto keep = *it;
  list.erase(it);
  // Clamped after the erase: in a list of four, three remain, so a huge index becomes 3 and the
  // object goes last.
  index = std::clamp(index, 0, int(list.size()));
  list.insert(list.begin() + index, std::move(keep));
}

// A transform counts as its own child here, which makes SetParent refuse itself as parent too.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

std::shared_ptr<SceneObject> Transform::Detach() {
  SceneObject* self = gameObject();
  // Taken before the erase, since the list may hold the last reference.
  std::shared_ptr<SceneObject> keep = self->shared();
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::remove_if(list.begin(), list.end(), [self](auto& o) { return o.get() == self; }), list.end());
    parent_ = nullptr;
  } else if (self->scene()) {
    self->scene()->RemoveRoot(self);
  }
  return keep;
}

void Transform::Attach(Transform* parent, int index) {
  // Caller has detached this object and holds it.
  SceneObject* self = gameObject();
  parent_ = parent;
  auto& list = parent->children_;
  if (index < 0 || index > int(list.size())) index = int(list.size());
  list.insert(list.begin() + index, self->shared());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  SceneObject* self = gameObject();
  // World values are read while the old parent is still linked, as they are derived through it.
  const vec3 wp = position();
  const quat wr = rotation();
  const vec3 ws = lossyScale();
  Scene* oldScene = self->scene();
  const bool wasActive = oldScene && self->activeInHierarchy();

  std::shared_ptr<SceneObject> keep = Detach();
  // A null parent keeps the object in its present scene, now as a root.
  Scene* newScene = parent ? parent->gameObject()->scene() : oldScene;
  if (parent) {
    Attach(parent, -1);
  } else if (newScene) {
    newScene->AddRootObject(keep);
  }
  if (worldPositionStays) {
    localPosition_ = parent_ ? vec3(parent_->worldToLocalMatrix() * vec4(wp, 1)) : wp;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * wr : wr);
    vec3 ps = parent_ ? parent_->lossyScale() : vec3(1);
    // Divides per axis: world scale 6 under a parent scale of 2 gives 3. A zero parent axis gives
    // 0 instead of a division by zero.
    localScale_ = vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
  }
  // Needed even when the local values were kept, because the new parent alone changes the world
  // pose.
  Changed();

  if (newScene != oldScene) {
    // Moving between scenes (or out of none) re-homes the whole subtree. The
    // old scene lets go after the move: its components count as enabled only
    // while they are in it, so before the move they would not get OnDisable.
    std::vector<SceneObject*> stack{self};
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      o->scene_ = newScene;
      for (auto& c : o->transform()->children_) stack.push_back(c.get());
    }
    if (wasActive && oldScene) oldScene->SleepTree(self);
  }
  // An object that ends up under an inactive parent is put to sleep only if it was active before
  // the move.
  if (Scene* s = self->scene()) {
    if (self->activeInHierarchy())
      s->WakeTree(self);
    else if (wasActive)
      s->SleepTree(self);
  }
}

}  // namespace pincut
