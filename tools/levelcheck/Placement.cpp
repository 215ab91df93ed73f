/*
 * Checks how a level's pieces stand at load, working from the world shapes of their colliders.
 * PlacementErrors first looks at which way certain items point, then gathers the solid colliders
 * into one list. It tests pairs from that list for penetration and reuses it to see whether a car
 * has static ground just beneath it. Both of these go through Overlap, which builds Bullet shapes
 * and a throwaway collision world for each query, so the level's own physics world takes no part.
 * Findings come back as lines of text, upside-down pieces first.
 */
#include "tools/levelcheck/Placement.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/RigidBody.h"
#include "game/flow/Level.h"
#include "game/pieces/LevelItem.h"

namespace pincut::levelcheck {
namespace {

// Pieces that have a top: upside down they read wrong and play wrong. (A
// puncher is a cube turned to punch the other way.)
const std::set<std::string> kUpright = {"Car", "Spring", "SpringBox", "Bowling"};

// Bullet's capsule wants the full distance between its cap centres, hence the doubled halfHeight:
// radius 0.5 with halfHeight 1 passes 2 and stands 3 tall. Its cylinder wants half extents, so
// there halfHeight goes in as it is. Direction 0 is the X axis, 2 is Z, anything else Y.
std::unique_ptr<btCollisionShape> BulletShape(const WorldShape& s) {
  using K = ColliderShape::Kind;
  switch (s.kind) {
    case K::Box:
      return std::make_unique<btBoxShape>(ToBt(s.halfExtents));
    case K::Sphere:
      return std::make_unique<btSphereShape>(s.radius);
    case K::Capsule:
      if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2 * s.halfHeight);
      if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2 * s.halfHeight);
      return std::make_unique<btCapsuleShape>(s.radius, 2 * s.halfHeight);
    case K::Cylinder:
      if (s.direction == 0) return std::make_unique<btCylinderShapeX>(btVector3(s.halfHeight, s.radius, s.radius));
      if (s.direction == 2) return std::make_unique<btCylinderShapeZ>(btVector3(s.radius, s.radius, s.halfHeight));
      return std::make_unique<btCylinderShape>(btVector3(s.radius, s.halfHeight, s.radius));
  }
  // Reached only by a kind the switch does not list; Overlap takes the null as no overlap.
  return nullptr;
}

// Radius of a sphere around the shape's centre that holds all of it. It may be too large but must
// not be too small, or Overlap would skip pairs that touch. A box with half extents (1, 2, 2)
// gives 3; for a cylinder radius plus half height is more than the true distance to its rim.
float Reach(const WorldShape& s) {
  using K = ColliderShape::Kind;
  if (s.kind == K::Box) return glm::length(s.halfExtents);
  if (s.kind == K::Sphere) return s.radius;
  return s.radius + s.halfHeight;
}

struct Deepest : btCollisionWorld::ContactResultCallback {
  float depth = 0;
  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Bullet gives penetration as a negative distance, so -0.25 counts as 0.25 deep. Starting from
    // 0 leaves out contact points that are still apart.
    depth = std::max(depth, float(-p.getDistance()));
    return 0;
  }
};

struct Solid {
  std::string piece;  // the level's child it belongs to
  std::string name;
  WorldShape shape;
  bool isStatic = false;
  bool isItem = false;  // of a level item (not the stage: floor, slopes, walls sunk into each other are art)
};

std::string Text(const char* format, const std::string& a, const std::string& b, double v) {
  char text[512];
  std::snprintf(text, sizeof text, format, a.c_str(), b.c_str(), v);
  return text;
}

}  // namespace

float Overlap(const WorldShape& a, const WorldShape& b) {
  // Spares the Bullet set-up for pairs too far apart to meet: two spheres of radius 1 with centres
  // 3 apart end here.
  if (glm::length(a.position - b.position) > Reach(a) + Reach(b)) return 0;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  // The collision objects below keep plain pointers to these shapes, so the shapes are declared
  // first and destroyed last.
  const std::unique_ptr<btCollisionShape> sa = BulletShape(a), sb = BulletShape(b);
  if (!sa || !sb) return 0;
  btCollisionObject oa, ob;
  oa.setCollisionShape(sa.get());
  ob.setCollisionShape(sb.get());
  oa.setWorldTransform(ToBt(a.position, a.rotation));
  ob.setWorldTransform(ToBt(b.position, b.rotation));
  Deepest result;
  world.contactPairTest(&oa, &ob, result);
  return result.depth;
}

std::vector<std::string> PlacementErrors(const LevelSim& sim) {
  std::vector<std::string> out;
  Level* level = sim.level();
  if (!level) return out;
  const Transform* root = level->gameObject()->transform();
  // Climbs to the direct child of the level's root that holds `t`. The root itself, or a transform
  // outside it, gives an empty name.
  auto pieceOf = [&](const Transform* t) {
    while (t && t->parent() != root) t = t->parent();
    return t ? t->gameObject()->name : std::string();
  };

  for (auto& item : level->levelItems) {
    if (!item || !kUpright.count(item->TypeName())) continue;
    // The height of the unit up vector: 1 upright, 0 on its side, -1 upside down. A piece lying
    // exactly on its side is not reported.
    const float up = item->transform()->up().y;
    if (up < 0)
      out.push_back(Text("%s (%s) is upside down: its top points %.2f down", item->gameObject()->name,
                         item->TypeName(), double(-up)));
  }

  std::set<std::string> items;
  for (auto& item : level->levelItems)
    if (item) items.insert(pieceOf(item->transform()));
  std::vector<Solid> solids;
  for (Collider* c : level->gameObject()->GetComponentsInChildren<Collider>()) {
    if (c->isTrigger() || !c->isActiveAndEnabled()) continue;
    // A collider with no body, or a kinematic one, is not moved by forces, so it counts as static.
    const RigidBody* body = c->attachedRigidbody();
    const std::string piece = pieceOf(c->transform());
    solids.push_back(
        {piece, c->gameObject()->name, c->worldShape(), !body || body->isKinematic(), items.count(piece) > 0});
  }
  std::set<std::string> told;
  for (size_t i = 0; i < solids.size(); ++i)
    for (size_t j = i + 1; j < solids.size(); ++j) {
      // The level item first: it is what was placed.
      const bool swap = solids[j].isItem && !solids[i].isItem;
      const Solid &a = swap ? solids[j] : solids[i], &b = swap ? solids[i] : solids[j];
      // Only static pairs are compared, from different pieces, with at least one level item among
      // them.
      if (!a.isStatic || !b.isStatic || a.piece == b.piece || !(a.isItem || b.isItem)) continue;
      const float depth = Overlap(a.shape, b.shape);
      // The depth is tested first, so a shallow pair does not use up the one report its two pieces
      // get. The depth printed is that of the first pair found too deep, not necessarily the
      // deepest.
      if (depth > kInside && told.insert(a.piece + "\n" + b.piece).second)
        out.push_back(Text("%s is inside %s by %.2f units", a.piece, b.piece, double(depth)));
    }

  // A car stands on what its wheels meet when let down a little.
  for (auto& item : level->levelItems) {
    if (!item || item->TypeName() != "Car") continue;
    const std::string car = pieceOf(item->transform());
    bool rests = false;
    for (const Solid& wheel : solids) {
      // Every solid of the car's piece is tried, not just its wheels, and one that meets static
      // ground is enough.
      if (wheel.piece != car || rests) continue;
      WorldShape lowered = wheel.shape;
      lowered.position.y -= kCarRest;
      for (const Solid& ground : solids)
        if (ground.piece != car && ground.isStatic && Overlap(lowered, ground.shape) > 0) rests = true;
    }
    if (!rests) out.push_back(Text("%s stands on nothing%s (its wheels meet no solid %.1f units below)", car, "", kCarRest));
  }
  return out;
}

}  // namespace pincut::levelcheck
