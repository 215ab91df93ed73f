/*
 * Turns collider settings into world-space geometry and tells the physics world when they change.
 * Each concrete collider packs its fields into a ColliderShape; ScaledShape applies the object's
 * scale, and worldShape adds rotation and position, giving a WorldShape that can answer
 * nearest-point and volume questions. Setters store the value and then go through Changed, which
 * reaches the world only while world_ is set, between OnEnable and OnDisable.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace pincut {
namespace {
constexpr float kPi = 3.14159265358979f;

float MaxAbs(vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// Keeps the index valid for a vec3: -1 becomes 0 (x) and 7 becomes 2 (z).
int Axis(int direction) { return std::clamp(direction, 0, 2); }
}  // namespace

WorldShape ScaledShape(const ColliderShape& shape, vec3 scale) {
  WorldShape w;
  w.kind = shape.kind;
  // The centre uses the signed scale, so mirroring moves it to the other side; the sizes below use
  // the absolute scale.
  w.position = shape.center * scale;
  const vec3 s = glm::abs(scale);
  const int axis = Axis(shape.direction);
  w.direction = axis;
  // Round shapes take the largest scale across their round axes, as a scaled
  // sphere cannot become an ellipsoid.
  float across = 0;
  // With direction 1 and scale (2, 3, -4), across is 4 and the y scale of 3 affects only the
  // height.
  for (int i = 0; i < 3; ++i)
    if (i != axis) across = std::max(across, s[i]);
  switch (shape.kind) {
    case ColliderShape::Kind::Sphere:
      w.radius = std::abs(shape.radius) * MaxAbs(scale);
      break;
    case ColliderShape::Kind::Box:
      w.halfExtents = glm::abs(shape.size) * s * 0.5f;
      break;
    case ColliderShape::Kind::Capsule:
      w.radius = std::abs(shape.radius) * across;
      // Height includes the caps, so one radius comes off each half: height 2 and radius 0.5 at
      // scale 1 leave 0.5. A capsule wider than it is tall stops at 0 and becomes a sphere.
      w.halfHeight = std::max(0.0f, std::abs(shape.height) * s[axis] * 0.5f - w.radius);
      break;
    case ColliderShape::Kind::Cylinder:
      w.radius = std::abs(shape.radius) * across;
      w.halfHeight = std::abs(shape.height) * s[axis] * 0.5f;
      break;
  }
  return w;
}

// Works in the shape's own frame, where it is centred and unrotated, then maps the result back. A
// point on the surface counts as inside, and `inside` may be null.
vec3 WorldShape::ClosestPoint(vec3 p, bool* inside) const {
  const vec3 local = glm::inverse(rotation) * (p - position);
  vec3 q = local;
  bool in = false;
  switch (kind) {
    case ColliderShape::Kind::Sphere: {
      const float d = glm::length(local);
      in = d <= radius;
      // Here d exceeds the radius, so a radius of zero or more cannot lead to a division by zero.
      if (!in) q = local * (radius / d);
      break;
    }
    case ColliderShape::Kind::Box:
      // Clamping leaves an inner point unchanged, which is what the equality test relies on.
      q = glm::clamp(local, -halfExtents, halfExtents);
      in = q == local;
      break;
    case ColliderShape::Kind::Capsule: {
      vec3 axisPoint(0);
      // The nearest point on the segment between the cap centres; from there the capsule behaves
      // like a sphere.
      axisPoint[direction] = std::clamp(local[direction], -halfHeight, halfHeight);
      const vec3 out = local - axisPoint;
      const float d = glm::length(out);
      in = d <= radius;
      if (!in) q = axisPoint + out * (radius / d);
      break;
    }
    case ColliderShape::Kind::Cylinder: {
      vec3 radial = local;
      radial[direction] = 0;
      const float r = glm::length(radial);
      const float along = local[direction];
      in = r <= radius && std::abs(along) <= halfHeight;
      // Radial and axial parts are limited separately: with radius 1, halfHeight 2 and direction
      // y, (3, 5, 0) becomes (1, 2, 0).
      if (r > radius) radial *= radius / r;
      q = radial;
      q[direction] = std::clamp(along, -halfHeight, halfHeight);
      break;
    }
  }
  if (inside) *inside = in;
  // An inside point is returned as given, free of rounding from the rotation there and back.
  return in ? p : position + rotation * q;
}

float WorldShape::Volume() const {
  switch (kind) {
    case ColliderShape::Kind::Sphere:
      return 4.0f / 3.0f * kPi * radius * radius * radius;
    case ColliderShape::Kind::Box:
      return 8.0f * halfExtents.x * halfExtents.y * halfExtents.z;
    case ColliderShape::Kind::Capsule:
      // A cylinder between the cap centres plus two half spheres, which make one whole sphere.
      return kPi * radius * radius * (2.0f * halfHeight) + 4.0f / 3.0f * kPi * radius * radius * radius;
    case ColliderShape::Kind::Cylinder:
      return kPi * radius * radius * 2.0f * halfHeight;
  }
  return 0;
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  Changed();
}

void Collider::SetCenter(vec3 center) {
  center_ = center;
  Changed();
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
  material_ = material;
  Changed();
}

void Collider::Changed() {
  if (world_) world_->ColliderChanged(this);
}

RigidBody* Collider::attachedRigidbody() const { return PhysicsWorld::OwnerOf(this); }

WorldShape Collider::worldShape() const {
  const Transform* t = transform();
  WorldShape w = ScaledShape(shape(), t->lossyScale());
  w.rotation = t->rotation();
  // ScaledShape left the scaled local centre in w.position, so it is rotated first and then moved.
  // A centre of (1, 0, 0) at scale 2, turned 90 degrees about z, gives an offset of (0, 2, 0).
  w.position = t->position() + w.rotation * w.position;
  return w;
}

void Collider::Fields(FieldVisitor& v) {
  Field(v, "isTrigger", isTrigger_);
  Field(v, "center", center_);
  Field(v, "material", material_);
}

void Collider::OnEnable() {
  if (Scene* s = scene()) {
    world_ = &s->System<PhysicsWorld>();
    world_->Add(this);
  }
}

void Collider::OnDisable() {
  if (world_) world_->Remove(this);
  // Cleared after Remove, so later setter calls only store their values.
  world_ = nullptr;
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  Changed();
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center_;
  s.radius = radius_;
  return s;
}

void SphereCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  Field(v, "radius", radius_);
}

void BoxCollider::SetSize(vec3 size) {
  size_ = size;
  Changed();
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center_;
  s.size = size_;
  return s;
}

void BoxCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  Field(v, "size", size_);
}

void AxialCollider::SetRadius(float radius) {
  radius_ = radius;
  Changed();
}
void AxialCollider::SetHeight(float height) {
  height_ = height;
  Changed();
}
void AxialCollider::SetDirection(int axis) {
  direction_ = Axis(axis);
  Changed();
}

ColliderShape AxialCollider::shape() const {
  ColliderShape s;
  s.kind = kind_;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  // Clamped again because Fields hands direction_ to the visitor directly, bypassing SetDirection.
  s.direction = Axis(direction_);
  return s;
}

void AxialCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  Field(v, "radius", radius_);
  Field(v, "height", height_);
  Field(v, "direction", direction_);
}

}  // namespace pincut
