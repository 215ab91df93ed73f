#pragma once
// Begin-of-contact and trigger-enter detection for one physics world. Internal
// to engine/physics.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

class btDispatcher;

namespace pincut {

class Collider;
class RigidBody;

class ContactTracker {
 public:
  // After each of Bullet's internal substeps: compares the touching collider
  // pairs with those of the previous substep and queues the new ones.
  void Detect(btDispatcher& dispatcher);
  // After the step, with the transforms written: calls the components.
  void Dispatch();
  size_t pendingEvents() const { return events_.size(); }

 private:
  struct Event {
    bool isTrigger = false;
    Ref<Collider> a, b;
    Ref<RigidBody> bodyA, bodyB;
    std::vector<ContactPoint> contacts;  // seen from a: normals point from b to a
  };
  std::vector<uint64_t> previous_;  // sorted pair keys touching after the last substep
  std::vector<uint64_t> current_;
  // The pairs of this substep so far: a pair with several manifolds (a
  // compound has one per child) is counted at its first. A search of
  // current_ made the substep quadratic in the touching pairs.
  std::unordered_set<uint64_t> seen_;
  std::vector<Event> events_;
};

}  // namespace pincut
