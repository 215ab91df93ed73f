/*
 * Finds collider pairs that have begun to touch and tells the components on both sides. Detect
 * reads Bullet's manifolds, compares the pair keys with those from its previous run and queues an
 * Event for each new pair. Dispatch later empties the queue and calls the trigger or collision
 * hooks. As previous_ carries over between runs, a lasting contact is reported once, and again
 * only after a run in which the pair was apart.
 */
#include "engine/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace pincut {
namespace {

// Puts the smaller id in the high half, so (7, 3) and (3, 7) give the same key whichever way round
// Bullet lists the pair.
uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return uint64_t(a) << 32 | b;
}

// The objects whose components hear about one side of a pair: the collider's
// object and its body's object, each once.
template <class F>
void Deliver(Collider* collider, RigidBody* body, const char* hook, const F& call) {
  SceneObject* objects[2] = {collider->gameObject(), body ? body->gameObject() : nullptr};
  if (objects[1] == objects[0]) objects[1] = nullptr;
  for (SceneObject* o : objects) {
    if (!o || o->IsDestroyed() || !o->activeInHierarchy()) continue;
    // A copy: a handler may add or remove components.
    const std::vector<std::shared_ptr<Component>> components = o->components();
    for (const auto& c : components) {
      // Checked per component, since an earlier handler in this loop may have destroyed one that
      // the copy still holds.
      if (c->IsDestroyed() || !c->wasAwoken()) continue;
      Scene::Invoke(c.get(), hook, [&] { call(c.get()); });
    }
  }
}

}  // namespace

void ContactTracker::Detect(btDispatcher& dispatcher) {
  current_.clear();
  seen_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* objA = m->getBody0();
    const btCollisionObject* objB = m->getBody1();
    // One manifold belongs to one pair of colliders (a compound gets one per child).
    detail::ColliderRecord* recA = nullptr;
    detail::ColliderRecord* recB = nullptr;
    int first = -1;
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      // A manifold can keep points whose surfaces are still apart; only those closer than the
      // touch distance count.
      if (pt.getDistance() >= PhysicsWorld::kTouchDistance) continue;
      recA = PhysicsWorld::RecordOf(objA, pt.m_index0);
      recB = PhysicsWorld::RecordOf(objB, pt.m_index1);
      if (recA && recB) {
        first = p;
        break;
      }
    }
    if (first < 0) continue;
    const uint64_t key = PairKey(recA->id, recB->id);
    // The first touching manifold speaks for the pair; contacts from its later ones are not
    // gathered.
    if (!seen_.insert(key).second) continue;
    current_.push_back(key);
    // The key is already in current_, so a continuing pair is remembered for the next run even
    // though no event is queued.
    if (std::binary_search(previous_.begin(), previous_.end(), key)) continue;

    Event e;
    // One trigger is enough to make the whole pair a trigger event, which carries no contacts.
    e.isTrigger = recA->collider->isTrigger() || recB->collider->isTrigger();
    e.a = recA->collider;
    e.b = recB->collider;
    e.bodyA = recA->owner ? recA->owner->body : nullptr;
    e.bodyB = recB->owner ? recB->owner->body : nullptr;
    if (!e.isTrigger) {
      for (int p = first; p < points; ++p) {
        const btManifoldPoint& pt = m->getContactPoint(p);
        if (pt.getDistance() >= PhysicsWorld::kTouchDistance) continue;
        // The midpoint between the two surfaces, which may overlap or be slightly apart.
        const vec3 point = 0.5f * (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB()));
        e.contacts.push_back({point, ToGlm(pt.m_normalWorldOnB)});
      }
    }
    events_.push_back(std::move(e));
  }
  std::sort(current_.begin(), current_.end());
  current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
  // The next binary search needs previous_ sorted, so the swap must follow the sort.
  std::swap(previous_, current_);
}

void ContactTracker::Dispatch() {
  if (events_.empty()) return;
  std::vector<Event> events;
  // Takes the queue out first, so the loop does not depend on events_ while handlers run.
  events.swap(events_);
  for (Event& e : events) {
    Collider* a = e.a;
    Collider* b = e.b;
    // Gone or switched off by an earlier handler of this step.
    if (!a || !b) continue;
    RigidBody* bodyA = e.bodyA;
    RigidBody* bodyB = e.bodyB;
    if (e.isTrigger) {
      Deliver(a, bodyA, "OnTriggerEnter", [&](Component* c) { c->OnTriggerEnter(b); });
      // Side a's handlers may have removed either collider, so both Refs are tested again before
      // the raw pointers are reused.
      if (!e.b || !e.a) continue;
      Deliver(b, bodyB, "OnTriggerEnter", [&](Component* c) { c->OnTriggerEnter(a); });
      continue;
    }
    Collision forA{bodyB ? bodyB->gameObject() : b->gameObject(), b, bodyB, e.contacts};
    Deliver(a, bodyA, "OnCollisionEnter", [&](Component* c) { c->OnCollisionEnter(forA); });
    if (!e.b || !e.a) continue;
    // Read again because those handlers may also have removed a body.
    bodyA = e.bodyA;
    bodyB = e.bodyB;
    Collision forB{bodyA ? bodyA->gameObject() : a->gameObject(), a, bodyA, std::move(e.contacts)};
    // Contacts are stored as seen from a, so b needs (0, 1, 0) turned into (0, -1, 0).
    for (ContactPoint& p : forB.contacts) p.normal = -p.normal;
    Deliver(b, bodyB, "OnCollisionEnter", [&](Component* c) { c->OnCollisionEnter(forB); });
  }
}

}  // namespace pincut
