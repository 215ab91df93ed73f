/*
 * Turns the engine's collider shapes into Bullet shapes, places them in a body's frame and works
 * out the inertia of the whole set. Sizes are clamped to small positive minimums so that a
 * flattened collider still gives a usable shape. CompoundInertia relies on each record already
 * having its Bullet shape and offset.
 */
#include "engine/physics/ShapeBuilder.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"

namespace pincut {

using detail::ColliderRecord;

std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& w) {
  std::unique_ptr<btConvexInternalShape> shape;
  switch (w.kind) {
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(w.radius, 1e-4f));
    case ColliderShape::Kind::Box: {
      const vec3 h = glm::max(w.halfExtents, vec3(1e-3f));
      shape = std::make_unique<btBoxShape>(ToBt(h));
      // Bullet keeps the margin inside the box; a thin box needs a thinner one.
      shape->setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
      return shape;
    }
    case ColliderShape::Kind::Capsule: {
      // Bullet's capsule height runs between the centres of the caps, so radius 0.5 and halfHeight
      // 1 give height 2 and a total length of 3.
      const float r = std::max(w.radius, 1e-3f), h = 2 * w.halfHeight;
      if (w.direction == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (w.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
    case ColliderShape::Kind::Cylinder: {
      const float r = std::max(w.radius, 1e-3f), h = std::max(w.halfHeight, 1e-3f);
      if (w.direction == 0)
        shape = std::make_unique<btCylinderShapeX>(btVector3(h, r, r));
      else if (w.direction == 2)
        shape = std::make_unique<btCylinderShapeZ>(btVector3(r, r, h));
      else
        shape = std::make_unique<btCylinderShape>(btVector3(r, h, r));
      shape->setMargin(std::min(0.04f, 0.25f * std::min(r, h)));
      return shape;
    }
  }
  return nullptr;
}

btTransform OffsetIn(const Transform* frame, const Collider* c, const WorldShape& scaled) {
  const Transform* t = c->transform();
  // On the same object the rotations cancel out, so the scaled position is already the offset.
  if (t == frame) return btTransform(btQuaternion::getIdentity(), ToBt(scaled.position));
  const quat inv = glm::inverse(frame->rotation());
  const vec3 centre = t->position() + t->rotation() * scaled.position;
  // World centre back into the frame: with no rotation, a frame at (10, 0, 0) and a centre at (12,
  // 1, 0) give (2, 1, 0). Normalizing removes rounding drift from the quaternion product.
  return ToBt(inv * (centre - frame->position()), glm::normalize(inv * t->rotation()));
}

btVector3 CompoundInertia(const std::vector<ColliderRecord*>& solids, float mass) {
  // Each part about its own centre, moved to the centre of mass; the cross
  // terms are dropped.
  float total = 0;
  for (ColliderRecord* c : solids) total += ScaledShape(c->collider->shape(), c->shapeScale).Volume();
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (ColliderRecord* c : solids) {
    const float v = ScaledShape(c->collider->shape(), c->shapeScale).Volume();
    // Mass is shared by volume: 6 kg over volumes 1 and 2 gives 2 and 4. If no part has volume the
    // shares are equal, which avoids dividing by zero.
    const float m = total > 0 ? mass * v / total : mass / float(solids.size());
    btVector3 local;
    c->shape->calculateLocalInertia(m, local);
    const btMatrix3x3 r = c->offset.getBasis();
    const btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
    const btVector3 d = c->offset.getOrigin();
    // Parallel axis term: a 3 kg part at (2, 0, 0) adds nothing about x and 12 about y and z.
    const btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                            d.dot(d) - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                            d.dot(d) - d.z() * d.z());
    // Turns the part's inertia from its own axes into those of the body.
    const btMatrix3x3 part = r * diag * r.transpose();
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) tensor[i][j] += part[i][j] + m * shift[i][j];
  }
  // A body without colliders spins like a ball of half a metre.
  if (solids.empty()) return btVector3(0.1f, 0.1f, 0.1f) * mass;
  // Bullet takes a body's local inertia as three diagonal values.
  return btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
}

}  // namespace pincut
