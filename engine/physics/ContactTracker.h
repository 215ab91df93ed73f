#pragma once
// Begin-of-contact and trigger-enter detection for one physics world. Internal
// to engine/physics.
#include <cstdint>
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
  std::vector<Event> events_;
};

}  // namespace pincut
