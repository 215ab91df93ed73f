/*
 * Ties ropes to scene objects by turning their holders into pins for a particle simulation kept in
 * the root's space. SetRope stores a rope's holders and passes on the first pins; BeginStep then
 * resolves the holders again from where the objects now stand. PreTick opens a tick in the
 * simulation, and PostTick collects nearby obstacles before closing it. Each rope keeps one live
 * flag per holder, which tells a step whether pins merely moved or their set changed.
 */
#include "engine/rope/RopeSolver.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace pincut {

mat4 RopeSolver::solverToWorld() const {
  const Transform* t = transform();
  if (!t) return mat4(1);
  return glm::translate(mat4(1), t->position()) * glm::mat4_cast(t->rotation());
}

vec3 RopeSolver::WorldPosition(int particle) const {
  if (particle < 0 || particle >= sim_.particleCount()) return vec3(0);
  return vec3(solverToWorld() * vec4(vec3(sim_.positions()[particle]), 1));
}

RopeSimulation::Pin RopeSolver::ResolvePin(const Holder& h, const mat4& worldToSolver, bool* live) const {
  RopeSimulation::Pin pin;
  pin.particle = h.particle;
  if (h.isDynamic) {
    // A body that left the world (or never was) lets its particle go.
    RigidBody* b = h.body;
    pin.body = b ? b->bulletBody() : nullptr;
    *live = pin.body != nullptr;
    // Bullet puts a body's origin at its centre of mass, so a point measured from the object is
    // shifted to match: y 2 with an offset of y 0.5 becomes 1.5.
    if (*live) pin.point = h.point - b->centerOfMassOffset();
    return pin;
  }
  // A fixed holder that was destroyed keeps its particle where it was last held.
  const Transform* t = h.target;
  pin.point = t ? vec3(worldToSolver * vec4(t->TransformPoint(h.point), 1)) : vec3(sim_.positions()[h.particle]);
  *live = true;
  return pin;
}

void RopeSolver::SetRope(int group, std::vector<RopeSimulation::Distance> distances,
                         std::vector<RopeSimulation::Tether> tethers, std::vector<Holder> holders) {
  // A group has one entry, so setting it again replaces its holders.
  auto it = std::find_if(ropes_.begin(), ropes_.end(), [group](const RopeHolders& r) { return r.group == group; });
  if (it == ropes_.end()) {
    ropes_.push_back({group, {}, {}});
    it = ropes_.end() - 1;
  }
  const mat4 worldToSolver = glm::inverse(solverToWorld());
  std::vector<RopeSimulation::Pin> pins;
  it->live.assign(holders.size(), false);
  for (size_t i = 0; i < holders.size(); ++i) {
    bool live = false;
    RopeSimulation::Pin pin = ResolvePin(holders[i], worldToSolver, &live);
    it->live[i] = live;
    if (live) pins.push_back(pin);
  }
  it->holders = std::move(holders);
  sim_.SetConstraints(group, std::move(distances), std::move(tethers), std::move(pins));
}

void RopeSolver::ForgetRope(int group) {
  // Drops only the holders, which ends the pin updates in BeginStep; the simulation's constraints
  // are not touched here.
  std::erase_if(ropes_, [group](const RopeHolders& r) { return r.group == group; });
}

void RopeSolver::BeginStep(float stepSeconds, int ticks) {
  (void)stepSeconds;
  const mat4 toWorld = solverToWorld();
  const mat4 worldToSolver = glm::inverse(toWorld);
  sim_.SetFrame(toWorld);
  if (world_) sim_.SetGravity(world_->gravity());
  // Rounded up so a step never gets fewer substeps than asked: 20 over 3 ticks gives 7 each, 21 in
  // all.
  sim_.substepsPerTick = std::max(1, int(std::ceil(float(std::max(1, substeps)) / float(std::max(1, ticks)))));
  sim_.damping = std::max(0.0f, damping);
  for (RopeHolders& r : ropes_) {
    std::vector<RopeSimulation::Pin> pins;
    bool changed = false;
    for (size_t i = 0; i < r.holders.size(); ++i) {
      bool live = false;
      RopeSimulation::Pin pin = ResolvePin(r.holders[i], worldToSolver, &live);
      changed |= live != r.live[i];
      r.live[i] = live;
      if (live) pins.push_back(pin);
    }
    // Dead holders leave no gap in the pin list, so losing the second of three moves the third to
    // index 1. While no flag changes, the order holds and pins can be overwritten in place.
    if (changed) {
      sim_.SetPins(r.group, std::move(pins));
    } else {
      std::vector<RopeSimulation::Pin>& current = sim_.pins(r.group);
      for (size_t i = 0; i < current.size() && i < pins.size(); ++i) current[i] = pins[i];
    }
  }
}

void RopeSolver::PreTick(float) { sim_.BeginTick(); }

void RopeSolver::PostTick(float tickSeconds) {
  std::vector<RopeObstacle>& obstacles = sim_.obstacles();
  // Cleared even when collision is off, or the last tick's obstacles would still act.
  obstacles.clear();
  vec3 lo, hi;
  if (collide && world_ && sim_.ReachBounds(tickSeconds, lo, hi)) {
    // The reachable box in world space: around its corners, as the root may be turned.
    const mat4 toWorld = solverToWorld();
    vec3 worldLo(std::numeric_limits<float>::max()), worldHi(std::numeric_limits<float>::lowest());
    for (int c = 0; c < 8; ++c) {
      // The bits of c pick the corner: 5 is hi.x, lo.y, hi.z.
      const vec3 corner((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z);
      const vec3 w(toWorld * vec4(corner, 1));
      worldLo = glm::min(worldLo, w);
      worldHi = glm::max(worldHi, w);
    }
    GatherObstacles(world_->bullet(), worldLo, worldHi, glm::inverse(toWorld), obstacles);
  }
  sim_.EndTick(tickSeconds);
}

void RopeSolver::Fields(FieldVisitor& v) {
  // Every rope of the level runs this many times a step.
  Field(v, "substeps", substeps, FieldRange{1, 200});
  Field(v, "damping", damping);
  Field(v, "collide", collide);
}

void RopeSolver::OnEnable() {
  if (Scene* s = scene()) {
    world_ = &s->System<PhysicsWorld>();
    world_->AddListener(this);
  }
}

void RopeSolver::OnDisable() {
  if (world_) world_->RemoveListener(this);
  // Null makes a second OnDisable do nothing, and BeginStep and PostTick skip their world queries.
  world_ = nullptr;
}

}  // namespace pincut
