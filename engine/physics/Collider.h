#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial.h"

namespace pincut {

class PhysicsWorld;
class RigidBody;
namespace detail {
struct ColliderRecord;
}

// The geometry of a collider in its object's local space, before scale.
struct ColliderShape {
  enum class Kind { Sphere, Box, Capsule, Cylinder };
  Kind kind = Kind::Sphere;
  vec3 center{0};
  vec3 size{1};         // box: full edge lengths
  float radius = 0.5f;  // sphere, capsule, cylinder
  float height = 2.0f;  // capsule (caps included), cylinder
  int direction = 1;    // capsule, cylinder: axis 0 = x, 1 = y, 2 = z
};

// A collider placed in the world: its shape already scaled, and the pose of its
// centre. Used by queries that need exact geometry (explosions).
struct WorldShape {
  ColliderShape::Kind kind = ColliderShape::Kind::Sphere;
  vec3 position{0};
  quat rotation{1, 0, 0, 0};
  vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;
  float halfHeight = 1.0f;  // capsule: half the segment between the cap centres; cylinder: half its height
  int direction = 1;

  // The point of the shape nearest to `p`, and whether `p` lies inside it.
  vec3 ClosestPoint(vec3 p, bool* inside) const;
  float Volume() const;
};

// The shape with `scale` (an object's lossy scale) applied, centred at
// center * scale with no rotation.
WorldShape ScaledShape(const ColliderShape& shape, vec3 scale);

// Base of the colliders. A collider with a body above it (on its own object or
// on the nearest ancestor that has one) is part of that body; one without is
// static. Colliders join the world when they become active and enabled, and
// leave it when disabled, deactivated or destroyed. Every property can be
// written at run time; the change takes effect at the next physics step or query.
class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  vec3 center() const { return center_; }
  void SetCenter(vec3 center);
  const PhysicsMaterial& material() const { return material_; }
  void SetMaterial(const PhysicsMaterial& material);

  // The body this collider belongs to, or null when it is static.
  RigidBody* attachedRigidbody() const;

  virtual ColliderShape shape() const = 0;
  // The shape as it stands in the world now (transform, scale and centre applied).
  WorldShape worldShape() const;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void Changed();

  vec3 center_{0};
  bool isTrigger_ = false;
  PhysicsMaterial material_;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  detail::ColliderRecord* record_ = nullptr;
};

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  ColliderShape shape() const override;
  void Fields(FieldVisitor& v) override;

 private:
  float radius_ = 0.5f;
};

class BoxCollider : public Collider {
 public:
  vec3 size() const { return size_; }
  void SetSize(vec3 size);
  ColliderShape shape() const override;
  void Fields(FieldVisitor& v) override;

 private:
  vec3 size_{1};
};

// A round shape along one axis: radius, height and direction (0 x, 1 y, 2 z).
class AxialCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);
  ColliderShape shape() const override;
  void Fields(FieldVisitor& v) override;

 protected:
  explicit AxialCollider(ColliderShape::Kind kind) : kind_(kind) {}

 private:
  ColliderShape::Kind kind_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int32_t direction_ = 1;
};

// Height includes both caps.
class CapsuleCollider : public AxialCollider {
 public:
  CapsuleCollider() : AxialCollider(ColliderShape::Kind::Capsule) {}
};

class CylinderCollider : public AxialCollider {
 public:
  CylinderCollider() : AxialCollider(ColliderShape::Kind::Cylinder) {}
};

}  // namespace pincut
