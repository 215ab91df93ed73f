#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pincut {

// Position, rotation and scale of a scene object, relative to its parent, and
// the owner of its children. World values are derived and cached.
class Transform : public Component {
 public:
  vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(vec3 p);
  quat localRotation() const { return localRotation_; }
  void SetLocalRotation(quat q);
  // Degrees, in [0, 360).
  vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalEulerAngles(vec3 e) { SetLocalRotation(EulerToQuat(e)); }
  vec3 localScale() const { return localScale_; }
  void SetLocalScale(vec3 s);

  vec3 position() const;
  void SetPosition(vec3 p);
  quat rotation() const;
  void SetRotation(quat q);
  vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  void SetEulerAngles(vec3 e) { SetRotation(EulerToQuat(e)); }
  // World scale, ignoring any skew.
  vec3 lossyScale() const;
  // Sets position and rotation together (one change).
  void SetPositionAndRotation(vec3 p, quat q);

  vec3 right() const { return rotation() * vec3(1, 0, 0); }
  vec3 up() const { return rotation() * vec3(0, 1, 0); }
  vec3 forward() const { return rotation() * vec3(0, 0, 1); }
  // Turns the object so that its x axis points along `direction`.
  void SetRight(vec3 direction);

  const mat4& localToWorldMatrix() const;
  mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  vec3 TransformPoint(vec3 p) const { return vec3(localToWorldMatrix() * vec4(p, 1)); }
  vec3 InverseTransformPoint(vec3 p) const { return vec3(worldToLocalMatrix() * vec4(p, 1)); }
  vec3 TransformDirection(vec3 d) const { return rotation() * d; }

  Transform* parent() const { return parent_; }
  // Re-parents (null: make it a root of its scene). With worldPositionStays the
  // world pose is kept, otherwise the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int index) const;
  // Path of child names below this transform ("Root/Slot 1"), inactive ones included.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  bool IsChildOf(const Transform* ancestor) const;

  // Changes whenever this transform's world pose changes (its own write or an
  // ancestor's). The physics sync compares it to spot teleports.
  uint64_t version() const { return version_; }

 private:
  friend class SceneObject;
  friend class Scene;
  void Changed();
  void Attach(Transform* parent, int index);
  std::shared_ptr<SceneObject> Detach();

  vec3 localPosition_{0};
  quat localRotation_{1, 0, 0, 0};
  vec3 localScale_{1};
  Transform* parent_ = nullptr;
  std::vector<std::shared_ptr<SceneObject>> children_;
  mutable mat4 world_{1};
  mutable bool dirty_ = true;
  uint64_t version_ = 0;
};

}  // namespace pincut
