/*
 * Finds the solid colliders near a rope and pushes points out of them. GatherObstacles asks
 * Bullet's broadphase for objects meeting a world-space box, and Gatherer turns each of their
 * solid shapes into a RopeObstacle in solver space with its bounds worked out. PushOut then tests
 * one point against one such shape, working in the shape's own axes and turning the result back at
 * the end.
 */
#include "engine/rope/RopeCollision.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsRecords.h"

namespace pincut {
namespace {

vec3 Axis(int direction) {
  vec3 a(0);
  a[std::clamp(direction, 0, 2)] = 1;
  return a;
}

// Pushes a local point out of a ball of `reach` around `centre`.
bool OutOfBall(vec3 centre, float reach, vec3& q, vec3& n) {
  const vec3 d = q - centre;
  const float len2 = glm::dot(d, d);
  if (len2 >= reach * reach) return false;
  const float len = std::sqrt(len2);
  // At the very centre no direction is better than another, and dividing by the length would give
  // NaN, so the point leaves along local y.
  n = len > 1e-7f ? d / len : vec3(0, 1, 0);
  q = centre + n * reach;
  return true;
}

struct Gatherer : btBroadphaseAabbCallback {
  const mat4* worldToSolver = nullptr;
  std::vector<RopeObstacle>* out = nullptr;

  // Takes the pose apart from the object because a compound's children each have their own. Size
  // comes from the collider record, with its scale applied, and only position and rotation come
  // from Bullet.
  void Add(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose) {
    auto* rec = static_cast<const detail::ColliderRecord*>(shape->getUserPointer());
    if (!rec || !rec->collider || rec->collider->isTrigger()) return;
    RopeObstacle o;
    o.object = object;
    o.shape = ScaledShape(rec->collider->shape(), rec->shapeScale);
    o.shape.position = vec3(*worldToSolver * vec4(ToGlm(pose.getOrigin()), 1));
    o.shape.rotation = glm::normalize(glm::quat_cast(mat3(*worldToSolver)) * ToGlm(pose.getRotation()));
    ShapeBounds(o.shape, o.lo, o.hi);
    if (const btRigidBody* body = btRigidBody::upcast(object))
      o.velocity = mat3(*worldToSolver) * ToGlm(body->getLinearVelocity());
    out->push_back(o);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Returning true here means "go on to the next object", not "accepted".
    if (!object || (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return true;
    auto* tag = static_cast<const detail::ObjectTag*>(object->getUserPointer());
    if (!tag || tag->isTrigger) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    if (shape->isCompound()) {
      auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        Add(object, compound->getChildShape(i), pose * compound->getChildTransform(i));
    } else {
      Add(object, shape, pose);
    }
    return true;
  }
};

}  // namespace

void ShapeBounds(const WorldShape& s, vec3& lo, vec3& hi) {
  const mat3 r = glm::mat3_cast(s.rotation);
  mat3 absR;
  // Taking absolute values makes each half extent add to the bounds whichever way it points. A box
  // of half extents (2, 1, 1) turned 45 degrees about z reaches 0.707 * 2 + 0.707 * 1 = 2.12 along
  // x.
  for (int c = 0; c < 3; ++c) absR[c] = glm::abs(r[c]);
  vec3 half(0);
  switch (s.kind) {
    case ColliderShape::Kind::Sphere:
      half = vec3(s.radius);
      break;
    case ColliderShape::Kind::Box:
      half = absR * s.halfExtents;
      break;
    case ColliderShape::Kind::Capsule:
      half = glm::abs(r * Axis(s.direction)) * s.halfHeight + vec3(s.radius);
      break;
    case ColliderShape::Kind::Cylinder: {
      vec3 local(s.radius);
      local[std::clamp(s.direction, 0, 2)] = s.halfHeight;
      // A box around the cylinder: loose at the rims, never short.
      half = absR * local;
      break;
    }
  }
  lo = s.position - half;
  hi = s.position + half;
}

bool PushOut(const WorldShape& s, float radius, vec3& p, vec3& normal, const vec3* before) {
  const quat inv = glm::inverse(s.rotation);
  vec3 q = inv * (p - s.position);
  vec3 n(0);
  bool pushed = false;
  switch (s.kind) {
    case ColliderShape::Kind::Sphere:
      pushed = OutOfBall(vec3(0), s.radius + radius, q, n);
      break;
    case ColliderShape::Kind::Capsule: {
      const int a = std::clamp(s.direction, 0, 2);
      vec3 centre(0);
      // The nearest point on the capsule's middle segment; the capsule is then just a ball around
      // that point.
      centre[a] = std::clamp(q[a], -s.halfHeight, s.halfHeight);
      pushed = OutOfBall(centre, s.radius + radius, q, n);
      break;
    }
    case ColliderShape::Kind::Box: {
      const vec3 h = s.halfExtents;
      const vec3 c = glm::clamp(q, -h, h);
      // When clamping changed q, the point is outside the box and c is the nearest surface point,
      // so edges and corners come out rounded by `radius`.
      if (c != q) {
        pushed = OutOfBall(c, radius, q, n);
        break;
      }
      // Inside: out through the face it entered by (the slab it crossed
      // last), else through the nearest face.
      int best = -1;
      float side = 1;
      if (before) {
        const vec3 q0 = inv * (*before - s.position);
        float latest = -1;
        for (int i = 0; i < 3; ++i) {
          const float outside = std::abs(q0[i]) - (h[i] + radius);
          if (outside <= 0) continue;
          const float travel = q0[i] < 0 ? q[i] - q0[i] : q0[i] - q[i];
          // The fraction of the way from q0 to q at which the point crossed this slab; the largest
          // marks the face entered last. With half extents 1 and radius 0.1, going from (3, 1.2)
          // to (0.5, 0.9) gives 1.9 / 2.5 = 0.76 for x and 0.1 / 0.3 = 0.33 for y, so it leaves
          // through +x.
          const float t = travel > 1e-9f ? outside / travel : 0;
          if (t > latest) {
            latest = t;
            best = i;
            side = q0[i] < 0 ? -1.0f : 1.0f;
          }
        }
      }
      if (best < 0) {
        best = 0;
        float depth = h.x - std::abs(q.x);
        for (int i = 1; i < 3; ++i)
          if (h[i] - std::abs(q[i]) < depth) {
            depth = h[i] - std::abs(q[i]);
            best = i;
          }
        side = q[best] < 0 ? -1.0f : 1.0f;
      }
      q[best] = side * (h[best] + radius);
      n[best] = side;
      pushed = true;
      break;
    }
    case ColliderShape::Kind::Cylinder: {
      const int a = std::clamp(s.direction, 0, 2);
      vec3 radial = q;
      radial[a] = 0;
      const float r = glm::length(radial);
      const float along = q[a];
      const float side = along < 0 ? -1.0f : 1.0f;
      if (r > s.radius && std::abs(along) > s.halfHeight) {
        // Beside a rim: out of the rim's nearest point.
        vec3 rim = radial * (s.radius / r);
        rim[a] = side * s.halfHeight;
        pushed = OutOfBall(rim, radius, q, n);
        break;
      }
      const float radialDepth = s.radius + radius - r;
      const float axialDepth = s.halfHeight + radius - std::abs(along);
      // Farther than `radius` from the side or from an end cap: `pushed` stays false and p is left
      // untouched.
      if (radialDepth <= 0 || axialDepth <= 0) break;
      if (radialDepth < axialDepth) {
        // On the axis there is no radial direction, so any axis across it serves.
        const vec3 out = r > 1e-7f ? radial / r : Axis((a + 1) % 3);
        q = out * (s.radius + radius);
        q[a] = along;
        n = out;
      } else {
        q[a] = side * (s.halfHeight + radius);
        n[a] = side;
      }
      pushed = true;
      break;
    }
  }
  if (!pushed) return false;
  p = s.position + s.rotation * q;
  normal = s.rotation * n;
  return true;
}

void GatherObstacles(btCollisionWorld& world, vec3 lo, vec3 hi, const mat4& worldToSolver,
                     std::vector<RopeObstacle>& out) {
  out.clear();
  Gatherer g;
  g.worldToSolver = &worldToSolver;
  g.out = &out;
  // Bullet tests its own world-space boxes here, so lo and hi must be in world space although the
  // obstacles come out in solver space.
  world.getBroadphase()->aabbTest(ToBt(lo), ToBt(hi), g);
}

}  // namespace pincut
