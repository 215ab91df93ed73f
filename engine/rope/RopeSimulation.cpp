/*
 * Keeps rope particles in reusable slots and moves them each tick under distance, tether, pin and
 * obstacle constraints, in solver space. Changes to particles or constraints set dirty_, and
 * Flatten then rebuilds the flat lists the tick works on from the active groups. BeginTick belongs
 * before the physics step, to record where the pinned bodies start, and EndTick after it, to run
 * the substeps between that pose and the new one. Corrections to a body collect in its Coupling
 * during the substeps and reach the btRigidBody only at the end.
 */
#include "engine/rope/RopeSimulation.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"

namespace pincut {

RopeSimulation::RopeSimulation() = default;

// Reuses the slot freed last before growing the arrays, so the indices of living particles never
// shift. The five per-particle arrays must grow together. A negative inverse mass is taken as
// zero, which means immovable.
int RopeSimulation::AddParticle(vec3 position, float invMass, vec3 velocity) {
  int i;
  if (!freeSlots_.empty()) {
    i = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    i = int(positions_.size());
    positions_.emplace_back(0);
    velocities_.emplace_back(0);
    previous_.emplace_back(0);
    invMasses_.push_back(0);
    used_.push_back(false);
  }
  positions_[i] = vec4(position, 0);
  velocities_[i] = vec4(velocity, 0);
  previous_[i] = position;
  invMasses_[i] = std::max(0.0f, invMass);
  used_[i] = true;
  dirty_ = true;
  return i;
}

// The slot may go to the very next AddParticle, so constraints that name it have to be replaced or
// destroyed by the owner; Rope::Release destroys its group first. Removing a particle twice does
// nothing, which keeps a slot from entering the free list twice.
void RopeSimulation::RemoveParticle(int index) {
  if (index < 0 || index >= int(used_.size()) || !used_[index]) return;
  used_[index] = false;
  velocities_[index] = vec4(0);
  freeSlots_.push_back(index);
  dirty_ = true;
}

// Reads the groups rather than the flattened lists, so the answer is right even while dirty_ is
// set. Pinned particles count too, unlike in simulated_.
bool RopeSimulation::IsSimulated(int index) const {
  if (index < 0 || index >= int(used_.size()) || !used_[index]) return false;
  for (const Group& g : groups_) {
    if (!g.alive || !g.active) continue;
    for (const Distance& d : g.distances)
      if (d.a == index || d.b == index) return true;
  }
  return false;
}

// Hands out the first dead group again, so an id is only good until DestroyGroup. A new group has
// no constraints yet, so nothing needs flattening.
int RopeSimulation::CreateGroup() {
  for (size_t i = 0; i < groups_.size(); ++i)
    if (!groups_[i].alive) {
      groups_[i] = Group{};
      groups_[i].alive = true;
      return int(i);
    }
  groups_.emplace_back();
  groups_.back().alive = true;
  return int(groups_.size()) - 1;
}

void RopeSimulation::DestroyGroup(int group) {
  if (group < 0 || group >= int(groups_.size())) return;
  groups_[group] = Group{};
  dirty_ = true;
}

// Entries with an index out of range are dropped without an error, as is a distance from a
// particle to itself. Whether a particle is still in use is checked later, in Flatten.
void RopeSimulation::SetConstraints(int group, std::vector<Distance> distances, std::vector<Tether> tethers,
                                    std::vector<Pin> pins) {
  if (group < 0 || group >= int(groups_.size()) || !groups_[group].alive) return;
  Group& g = groups_[group];
  const int n = particleCount();
  auto valid = [n](int i) { return i >= 0 && i < n; };
  g.distances.clear();
  for (const Distance& d : distances)
    if (valid(d.a) && valid(d.b) && d.a != d.b) g.distances.push_back(d);
  g.tethers.clear();
  for (const Tether& t : tethers)
    if (valid(t.particle) && valid(t.anchor)) g.tethers.push_back(t);
  g.pins.clear();
  for (const Pin& p : pins)
    if (valid(p.particle)) g.pins.push_back(p);
  dirty_ = true;
}

// Sets dirty_ because pinRefs_ holds indices into the list replaced here.
void RopeSimulation::SetPins(int group, std::vector<Pin> pins) {
  if (group < 0 || group >= int(groups_.size()) || !groups_[group].alive) return;
  const int n = particleCount();
  groups_[group].pins.clear();
  for (const Pin& p : pins)
    if (p.particle >= 0 && p.particle < n) groups_[group].pins.push_back(p);
  dirty_ = true;
}

void RopeSimulation::SetActive(int group, bool active) {
  if (group < 0 || group >= int(groups_.size()) || groups_[group].active == active) return;
  groups_[group].active = active;
  dirty_ = true;
}

void RopeSimulation::SetCollisionRadius(int group, float radius) {
  if (group < 0 || group >= int(groups_.size()) || !groups_[group].alive) return;
  // The radius is read from the group whenever it is needed, so no flattening is due. NaN or
  // infinity becomes 0.
  groups_[group].radius = std::isfinite(radius) ? std::max(0.0f, radius) : 0.0f;
}

// Gives a solver-space box around the free particles, widened on all sides by the longest way any
// one of them could go in `seconds`. When it returns false there was no usable particle and lo and
// hi mean nothing.
bool RopeSimulation::ReachBounds(float seconds, vec3& lo, vec3& hi) {
  if (dirty_) Flatten();
  bool any = false;
  float reach = 0;
  // Speed is updated before position, so n substeps fall g * t * t * (n + 1) / (2n), which is at
  // most g * t * t, the value for a single step.
  const float fall = glm::length(worldGravity_) * seconds * seconds;
  for (int i : simulated_) {
    const vec3 p(positions_[i]);
    const float travel = glm::length(vec3(velocities_[i])) * seconds + fall + groups_[groupOf_[i]].radius;
    // One particle with a broken velocity must not blow the box up to infinity.
    if (!std::isfinite(travel)) continue;
    reach = std::max(reach, travel);
    lo = any ? glm::min(lo, p) : p;
    hi = any ? glm::max(hi, p) : p;
    any = true;
  }
  lo -= vec3(reach);
  hi += vec3(reach);
  return any;
}

// The obstacles each free particle could meet within this tick, by bounds.
void RopeSimulation::FindContacts(float tickSeconds) {
  contacts_.clear();
  if (obstacles_.empty()) return;
  const float fall = glm::length(worldGravity_) * tickSeconds * tickSeconds;
  for (int i : simulated_) {
    if (invMasses_[i] == 0) continue;
    const Group& g = groups_[groupOf_[i]];
    const vec3 p(positions_[i]);
    // The list is made once per tick, before the substeps, so the reach has to cover the whole
    // tick and not one substep.
    const float reach = glm::length(vec3(velocities_[i])) * tickSeconds + fall + g.radius;
    for (int k = 0; k < int(obstacles_.size()); ++k) {
      const RopeObstacle& o = obstacles_[k];
      if (glm::any(glm::lessThan(p + reach, o.lo)) || glm::any(glm::greaterThan(p - reach, o.hi))) continue;
      // A rope passes through the bodies it is tied to.
      bool tied = false;
      for (const Pin& pin : g.pins) tied |= pin.body && static_cast<const btCollisionObject*>(pin.body) == o.object;
      if (!tied) contacts_.push_back({i, k});
    }
  }
}

// A particle that ended inside an obstacle goes back out, losing some of its
// slide along the surface: as much as the friction allows for the depth it
// was pushed.
void RopeSimulation::Collide(float tickSeconds) {
  constexpr float kFriction = 0.5f;
  for (const Contact& c : contacts_) {
    vec3 p(positions_[c.particle]);
    const vec3 before = p;
    vec3 n;
    const RopeObstacle& o = obstacles_[c.obstacle];
    // Where the particle was, seen from where the obstacle is now.
    const vec3 was = previous_[c.particle] + o.velocity * tickSeconds;
    if (!PushOut(o.shape, groups_[groupOf_[c.particle]].radius, p, n, &was)) continue;
    const float depth = glm::length(p - before);
    const vec3 moved = p - previous_[c.particle];
    const vec3 slide = moved - n * glm::dot(moved, n);
    const float slideLength = glm::length(slide);
    // With a depth of 0.02 the friction may take back 0.5 * 0.02 = 0.01 of the slide: a slide of
    // 0.05 shrinks to 0.04, and one of 0.004 is cancelled altogether, the cap at 1 keeping it from
    // turning backwards.
    if (slideLength > 1e-9f) p -= slide * std::min(1.0f, kFriction * depth / slideLength);
    positions_[c.particle] = vec4(p, 0);
    pressed_[c.particle] = true;
  }
}

// Points may be changed in place, since BeginTick reads them anew each tick. Adding or removing
// pins needs SetPins, or pinRefs_ would index the wrong entries. An index out of range throws.
std::vector<RopeSimulation::Pin>& RopeSimulation::pins(int group) { return groups_.at(group).pins; }

void RopeSimulation::SetFrame(const mat4& solverToWorld) {
  solverToWorld_ = solverToWorld;
  solverToWorldRot_ = mat3(solverToWorld);
  // Scale is taken out so that the transpose is the inverse. This needs axes that are
  // perpendicular and not of zero length.
  for (int c = 0; c < 3; ++c) solverToWorldRot_[c] = glm::normalize(solverToWorldRot_[c]);
  worldToSolverRot_ = glm::transpose(solverToWorldRot_);
}

// Works in two passes, because pins and tethers look at the roles that the distances of the active
// groups give out. A particle's role ends up as kInactive, kFree or, from 0 up, its index in
// pinRefs_.
void RopeSimulation::Flatten() {
  dirty_ = false;
  const int n = particleCount();
  role_.assign(n, kInactive);
  groupOf_.assign(n, 0);
  distances_.clear();
  tethers_.clear();
  pinRefs_.clear();
  simulated_.clear();
  for (int gi = 0; gi < int(groups_.size()); ++gi) {
    const Group& g = groups_[gi];
    if (!g.alive || !g.active) continue;
    for (const Distance& d : g.distances) {
      if (!used_[d.a] || !used_[d.b]) continue;
      role_[d.a] = role_[d.b] = kFree;
      groupOf_[d.a] = groupOf_[d.b] = gi;
      distances_.push_back(d);
    }
  }
  for (int gi = 0; gi < int(groups_.size()); ++gi) {
    const Group& g = groups_[gi];
    if (!g.alive || !g.active) continue;
    // A pin on a particle that no constraint uses any more holds nothing.
    for (int i = 0; i < int(g.pins.size()); ++i)
      if (role_[g.pins[i].particle] == kFree) {
        // The role is no longer kFree after this, so a second pin on the same particle is passed
        // over.
        role_[g.pins[i].particle] = int32_t(pinRefs_.size());
        pinRefs_.push_back({gi, i, -1, vec3(0)});
      }
    // Has to follow the pin loop: a tether counts only if its anchor has just been given a pin
    // role.
    for (const Tether& t : g.tethers)
      if (role_[t.particle] != kInactive && role_[t.anchor] >= 0) tethers_.push_back(t);
  }
  for (int i = 0; i < n; ++i)
    if (role_[i] == kFree) simulated_.push_back(i);
  // Runs of constraints that follow one another along a rope; a tear starts a new run.
  chainStarts_.clear();
  for (int k = 0; k < int(distances_.size()); ++k)
    if (k == 0 || distances_[k - 1].b != distances_[k].a) chainStarts_.push_back(k);
  // The closing entry lets chain c run from chainStarts_[c] to chainStarts_[c + 1]. Distances 0-1,
  // 1-2, 7-3 give 0, 2, 3: two chains, the second with one constraint.
  chainStarts_.push_back(int(distances_.size()));
}

void RopeSimulation::BeginTick() {
  if (dirty_) Flatten();
  couplings_.clear();
  const mat4 worldToSolver = glm::inverse(solverToWorld_);
  const quat toSolver = glm::quat_cast(worldToSolverRot_);
  for (PinRef& r : pinRefs_) {
    const Pin& pin = groups_[r.group].pins[r.index];
    r.coupling = -1;
    // For a pin with a body this is an offset from the centre of mass in the body's own axes;
    // without one it is a point in solver space.
    r.offset = pin.point;
    if (!pin.body) continue;
    // Pins on the same body share one Coupling, so each feels the corrections the others make.
    auto it = std::find_if(couplings_.begin(), couplings_.end(), [&](const Coupling& c) { return c.body == pin.body; });
    if (it == couplings_.end()) {
      Coupling c;
      c.body = pin.body;
      const btTransform& t = pin.body->getCenterOfMassTransform();
      c.com0 = vec3(worldToSolver * vec4(ToGlm(t.getOrigin()), 1));
      c.rot0 = glm::normalize(toSolver * ToGlm(t.getRotation()));
      couplings_.push_back(c);
      it = couplings_.end() - 1;
    }
    // Kept as an index because couplings_ may still grow and move its elements.
    r.coupling = int(it - couplings_.begin());
  }
}

// Where a pin is at fraction `alpha` of the tick: on the straight line between its places before
// and after the physics step, plus the body corrections gathered so far. The turning part is the
// small-angle form, angular x arm.
vec3 RopeSimulation::PinPosition(int pin, float alpha) const {
  const PinRef& r = pinRefs_[pin];
  if (r.coupling < 0) return r.offset;
  const Coupling& c = couplings_[r.coupling];
  const vec3 p0 = c.com0 + c.rot0 * r.offset;
  const vec3 arm = c.rot1 * r.offset;
  const vec3 p1 = c.com1 + arm;
  return p0 + (p1 - p0) * alpha + c.linear + glm::cross(c.angular, arm);
}

// How readily a particle gives way along the unit vector n. For a body pin this is 1/m plus the
// share from turning the body, so a pin at the centre of mass of a body of mass 2 gives 0.5, and
// one off to the side gives more. Zero means it cannot be moved.
float RopeSimulation::InvMassAlong(int particle, vec3 n) const {
  const int32_t role = role_[particle];
  if (role == kFree) return FreeInvMass(particle);
  if (role < 0) return 0;
  const PinRef& r = pinRefs_[role];
  if (r.coupling < 0) return 0;
  const Coupling& c = couplings_[r.coupling];
  if (c.invMass == 0) return 0;
  const vec3 rn = glm::cross(c.rot1 * r.offset, n);
  return c.invMass + glm::dot(rn, c.invInertia * rn);
}

// Moves a particle by `lambda` along `n`, scaled by its own inverse mass; a body
// pin turns it into a position impulse on the body instead.
void RopeSimulation::Move(int particle, vec3 n, float lambda) {
  const int32_t role = role_[particle];
  if (role == kFree) {
    positions_[particle] += vec4(n * (lambda * FreeInvMass(particle)), 0);
    return;
  }
  if (role < 0) return;
  const PinRef& r = pinRefs_[role];
  if (r.coupling < 0) return;
  Coupling& c = couplings_[r.coupling];
  if (c.invMass == 0) return;
  const vec3 impulse = n * lambda;
  c.linear += impulse * c.invMass;
  c.angular += c.invInertia * glm::cross(c.rot1 * r.offset, impulse);
}

// A pin without a body falls through to positions_, where EndTick has already put it.
vec3 RopeSimulation::Position(int particle, float alpha) const {
  const int32_t role = role_[particle];
  if (role >= 0 && pinRefs_[role].coupling >= 0) return PinPosition(role, alpha);
  return vec3(positions_[particle]);
}

// u^T W v for a particle's inverse mass W (a 3x3 matrix for a body pin).
float RopeSimulation::InvMassDot(int particle, vec3 u, vec3 v) const {
  const int32_t role = role_[particle];
  if (role == kFree) return FreeInvMass(particle) * glm::dot(u, v);
  if (role < 0) return 0;
  const PinRef& r = pinRefs_[role];
  if (r.coupling < 0) return 0;
  const Coupling& c = couplings_[r.coupling];
  if (c.invMass == 0) return 0;
  const vec3 arm = c.rot1 * r.offset;
  return c.invMass * glm::dot(u, v) + glm::dot(glm::cross(arm, u), c.invInertia * glm::cross(arm, v));
}

// Solves the distance constraints [first, last) of one chain together: the
// linearised system J W J^T lambda = -C is tridiagonal along a chain. One sweep
// of single constraints would need many passes to pull a taut, sagging rope
// straight between a hook and a heavy ball.
void RopeSimulation::SolveChain(int first, int last, float alpha) {
  const int m = last - first;
  normals_.resize(m);
  diag_.resize(m);
  upper_.resize(m);
  lower_.resize(m);
  rhs_.resize(m);
  for (int j = 0; j < m; ++j) {
    const Distance& d = distances_[first + j];
    const vec3 delta = Position(d.b, alpha) - Position(d.a, alpha);
    const float len = glm::length(delta);
    // Two particles in the same place give no direction; the zero normal makes this constraint do
    // nothing for the pass.
    normals_[j] = len > 1e-9f ? delta / len : vec3(0);
    rhs_[j] = len > 1e-9f ? d.rest - len : 0;
  }
  for (int j = 0; j < m; ++j) {
    const Distance& d = distances_[first + j];
    const vec3 n = normals_[j];
    // The off-diagonal entry is negative because constraint j moves the shared particle along +n
    // and constraint j + 1 moves it along -n. In a straight chain whose particles each have an
    // inverse mass of 10, the diagonal is 20 and the entry beside it -10.
    diag_[j] = InvMassDot(d.a, n, n) + InvMassDot(d.b, n, n);
    // Constraints j and j + 1 share particle b of j.
    upper_[j] = j + 1 < m ? -InvMassDot(d.b, n, normals_[j + 1]) : 0;
  }
  // Thomas algorithm; the matrix is symmetric and diagonally dominant, so the
  // entry below the diagonal in row j is the one above it in row j - 1.
  for (int j = m - 1; j > 0; --j) lower_[j] = upper_[j - 1];
  for (int j = 0; j < m; ++j) {
    float pivot = diag_[j];
    if (j > 0) {
      pivot -= lower_[j] * upper_[j - 1];
      rhs_[j] -= lower_[j] * rhs_[j - 1];
    }
    if (pivot <= 1e-12f) {  // both ends held: nothing can move
      // Clearing both values cuts the system here: neither the next row nor the back substitution
      // carries anything across.
      upper_[j] = rhs_[j] = 0;
      continue;
    }
    upper_[j] /= pivot;
    rhs_[j] /= pivot;
  }
  for (int j = m - 2; j >= 0; --j) rhs_[j] -= upper_[j] * rhs_[j + 1];
  // Each particle moves by W * (sum of its constraint gradients times lambda).
  for (int j = 0; j < m; ++j) {
    const Distance& d = distances_[first + j];
    const float lambda = rhs_[j];
    if (lambda == 0) continue;
    // A stretched constraint has a negative lambda, which draws its ends together. Alone, with
    // rest 1, length 1.1 and inverse masses of 10, it gets -0.1 / 20 = -0.005, and each end moves
    // 0.05 inwards.
    Move(d.a, -normals_[j], lambda);
    Move(d.b, normals_[j], lambda);
  }
}

void RopeSimulation::EndTick(float tickSeconds) {
  // A change since BeginTick has made the pin indices stale. Bodies are then read where they are
  // now, so their start and end poses coincide for this tick.
  if (dirty_) BeginTick();
  if (!(tickSeconds > 0)) return;
  const mat4 worldToSolver = glm::inverse(solverToWorld_);
  const quat toSolver = glm::quat_cast(worldToSolverRot_);
  for (Coupling& c : couplings_) {
    btRigidBody* b = c.body;
    const btTransform& t = b->getCenterOfMassTransform();
    c.com1 = vec3(worldToSolver * vec4(ToGlm(t.getOrigin()), 1));
    c.rot1 = glm::normalize(toSolver * ToGlm(t.getRotation()));
    // A kinematic or sleeping body holds the rope like a fixed point.
    const bool moves = b->getInvMass() > 0 && b->isActive() && !b->isStaticOrKinematicObject();
    c.invMass = moves ? b->getInvMass() : 0;
    // Turns the world-space inverse inertia into solver axes, where the arms and impulses are.
    c.invInertia = moves ? worldToSolverRot_ * ToGlm(b->getInvInertiaTensorWorld()) * solverToWorldRot_ : mat3(0);
    c.linear = c.angular = vec3(0);
  }
  auto pos = [this](int i, float alpha) { return Position(i, alpha); };
  // Pins without a body go to their final place before the first substep, because tethers read the
  // anchor straight from positions_.
  for (const PinRef& r : pinRefs_)
    if (r.coupling < 0) positions_[groups_[r.group].pins[r.index].particle] = vec4(r.offset, 0);

  FindContacts(tickSeconds);
  pressed_.assign(positions_.size(), false);
  const int steps = std::max(1, substepsPerTick);
  const float h = tickSeconds / float(steps);
  const vec3 g = worldToSolverRot_ * worldGravity_;
  // Clamped at 0 so that strong damping stops a particle rather than reversing it. Damping 1 at h
  // = 0.005 keeps 0.995 of the speed.
  const float keep = std::max(0.0f, 1.0f - damping * h);
  for (int s = 1; s <= steps; ++s) {
    const float alpha = float(s) / float(steps);
    for (int i : simulated_) {
      previous_[i] = vec3(positions_[i]);
      if (invMasses_[i] == 0) continue;
      vec3 v = (vec3(velocities_[i]) + g * h) * keep;
      velocities_[i] = vec4(v, 0);
      positions_[i] += vec4(v * h, 0);
    }
    // Collisions come after chains and tethers, so that a pull from either cannot leave a particle
    // inside an obstacle at the end of the substep.
    for (size_t c = 0; c + 1 < chainStarts_.size(); ++c) SolveChain(chainStarts_[c], chainStarts_[c + 1], alpha);
    for (const Tether& t : tethers_) {
      const vec3 delta = pos(t.particle, alpha) - vec3(positions_[t.anchor]);
      const float len = glm::length(delta);
      // A tether only limits distance: a particle nearer than its length is left alone.
      if (len <= t.length || len < 1e-9f) continue;
      const vec3 n = delta / len;
      const float w = InvMassAlong(t.particle, n);
      if (w <= 0) continue;
      // Move multiplies by the inverse mass again, so a free particle goes back by just the
      // excess: 0.1 too far at w = 10 gives lambda 0.01 and a move of 0.1.
      Move(t.particle, -n, (len - t.length) / w);
    }
    if (!contacts_.empty()) {
      // Cleared only now, so during the chain and tether passes the flags still tell which
      // particles were pushed out in the substep before.
      std::fill(pressed_.begin(), pressed_.end(), false);
      Collide(tickSeconds);
    }
    // Speed is taken from the distance really covered, so whatever the constraints and collisions
    // corrected carries into the next substep.
    for (int i : simulated_) velocities_[i] = vec4((vec3(positions_[i]) - previous_[i]) / h, 0);
  }

  // Pinned particles end where their holders are; bodies take their corrections.
  for (int r = 0; r < int(pinRefs_.size()); ++r) {
    const int p = groups_[pinRefs_[r].group].pins[pinRefs_[r].index].particle;
    const vec3 end = pos(p, 1.0f);
    // For a body pin positions_ still holds the place from the end of the last tick, so this is
    // the holder's mean velocity. Rope::Tear gives it to the copy it lets go.
    velocities_[p] = vec4((end - vec3(positions_[p])) / tickSeconds, 0);
    positions_[p] = vec4(end, 0);
  }
  for (Coupling& c : couplings_) {
    if (c.invMass == 0 || (c.linear == vec3(0) && c.angular == vec3(0))) continue;
    btRigidBody* b = c.body;
    const vec3 linear = solverToWorldRot_ * c.linear;
    const vec3 angular = solverToWorldRot_ * c.angular;
    btTransform t = b->getCenterOfMassTransform();
    t.setOrigin(t.getOrigin() + ToBt(linear));
    const quat q = ToGlm(t.getRotation());
    // First-order turn by a small rotation vector; normalizing takes out the length it adds.
    t.setRotation(ToBt(glm::normalize(q + 0.5f * quat(0, angular.x, angular.y, angular.z) * q)));
    b->setCenterOfMassTransform(t);
    // The shift also becomes speed, or Bullet would carry the body on as if the rope had not
    // pulled: 0.01 in a tick of 0.02 s adds 0.5 per second.
    b->setLinearVelocity(b->getLinearVelocity() + ToBt(linear / tickSeconds));
    b->setAngularVelocity(b->getAngularVelocity() + ToBt(angular / tickSeconds));
  }
}

}  // namespace pincut
