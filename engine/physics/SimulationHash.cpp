/*
 * Folds the raw bytes of a scene's simulated state into one running 64-bit hash, rigid bodies
 * first and then ropes, so the order in which the scene yields them counts as much as their
 * values.
 */
#include "engine/physics/SimulationHash.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/rope/RopeSolver.h"

namespace pincut {
namespace {

// Hashes the object's memory as it stands, so T must have no padding bytes and no pointers.
template <class T>
uint64_t HashValue(uint64_t hash, const T& value) {
  return HashBytes(hash, &value, sizeof value);
}

}  // namespace

uint64_t HashBytes(uint64_t hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
  return hash;
}

uint64_t SimulationHash(const Scene& scene) {
  uint64_t hash = kHashStart;
  // Inactive bodies too: a body parked out of the world still holds its state.
  for (const RigidBody* body : scene.FindAll<RigidBody>(true)) {
    const Transform* t = body->gameObject()->transform();
    hash = HashValue(hash, t->position());
    hash = HashValue(hash, t->rotation());
    hash = HashValue(hash, body->velocity());
    hash = HashValue(hash, body->angularVelocity());
  }
  for (const RopeSolver* solver : scene.FindAll<RopeSolver>(true)) {
    const auto& p = solver->positions();
    const auto& v = solver->velocities();
    // The count goes in first, so that particles passing from one rope to the next change the
    // result.
    hash = HashValue(hash, p.size());
    if (!p.empty()) hash = HashBytes(hash, p.data(), p.size() * sizeof p[0]);
    if (!v.empty()) hash = HashBytes(hash, v.data(), v.size() * sizeof v[0]);
  }
  return hash;
}

}  // namespace pincut
