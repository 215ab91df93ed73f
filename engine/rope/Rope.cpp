#include "engine/rope/Rope.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/RigidBody.h"
#include "engine/rope/RopeSolver.h"

namespace pincut {
namespace {
constexpr int kMaxParticles = 4096;
}

void RopeAttachment::Fields(FieldVisitor& v) {
  Field(v, "particle", particle);
  Field(v, "target", target);
  Field(v, "type", type);
}

bool Rope::Build() {
  Release();
  const std::string who = "Rope '" + gameObject()->name + "': ";
  RopeSolver* s = gameObject()->GetComponentInParent<RopeSolver>();
  if (!s) {
    Log::Error(who + "no RopeSolver on its object or above it");
    return false;
  }
  const vec3 a = transform()->TransformPoint(start);
  const vec3 b = transform()->TransformPoint(end);
  int n = particleCount;
  if (n < 2 && std::isfinite(resolution) && resolution > 0)
    n = int(std::lround(std::min(glm::distance(a, b) * resolution, float(kMaxParticles)))) + 1;
  if (n < 2 || n > kMaxParticles) {
    Log::Error(who + "needs particleCount from 2 to " + std::to_string(kMaxParticles) + " or a positive resolution");
    return false;
  }
  if (!(particleMass > 0) || !std::isfinite(particleMass)) {
    Log::Error(who + "particleMass must be positive");
    return false;
  }

  const mat4 toSolver = glm::inverse(s->solverToWorld());
  RopeSimulation& sim = s->simulation();
  std::vector<vec3> world(n), local(n);
  for (int i = 0; i < n; ++i) {
    world[i] = a + (b - a) * (float(i) / float(n - 1));
    local[i] = vec3(toSolver * vec4(world[i], 1));
    particles_.push_back(sim.AddParticle(local[i], 1.0f / particleMass));
  }
  for (int i = 0; i + 1 < n; ++i)
    elements_.push_back({particles_[i], particles_[i + 1], glm::distance(local[i], local[i + 1])});

  for (size_t k = 0; k < attachments.size(); ++k) {
    const RopeAttachment& att = attachments[k];
    const int index = att.particle < 0 ? n + att.particle : att.particle;
    const std::string what = who + "attachment " + std::to_string(k);
    if (index < 0 || index >= n) {
      Log::Error(what + " names particle " + std::to_string(att.particle) + " of " + std::to_string(n));
      continue;
    }
    Transform* target = att.target;
    if (!target) {
      Log::Error(what + " has no target");
      continue;
    }
    Hold h{particles_[index], att.type, target, nullptr, vec3(0)};
    if (att.type == RopeAttachmentType::Dynamic) {
      h.body = target->gameObject()->GetComponentInParent<RigidBody>();
      if (!h.body) {
        Log::Error(what + " is dynamic but its target has no RigidBody; held as fixed");
        h.type = RopeAttachmentType::Fixed;
      }
    }
    if (h.type == RopeAttachmentType::Dynamic) {
      const Transform* bt = static_cast<RigidBody*>(h.body)->transform();
      h.point = glm::inverse(bt->rotation()) * (world[index] - bt->position());
    } else {
      h.point = target->InverseTransformPoint(world[index]);
    }
    holds_.push_back(h);
  }
  solver_ = s;
  group_ = sim.CreateGroup();
  built_ = true;
  RebuildConstraintsFromElements();
  return true;
}

void Rope::RebuildConstraintsFromElements() {
  RopeSolver* s = solver_;
  if (!built_ || !s) return;
  std::vector<RopeSimulation::Distance> distances;
  std::unordered_map<int32_t, std::vector<std::pair<int32_t, float>>> links;
  for (const RopeElement& e : elements_) {
    distances.push_back({e.particle1, e.particle2, e.restLength});
    links[e.particle1].emplace_back(e.particle2, e.restLength);
    links[e.particle2].emplace_back(e.particle1, e.restLength);
  }
  std::vector<RopeSolver::Holder> holders;
  std::vector<int32_t> anchors;
  for (const Hold& h : holds_) {
    if (!links.count(h.particle)) continue;
    const bool dynamic = h.type == RopeAttachmentType::Dynamic;
    holders.push_back({h.particle, dynamic, h.target, h.body, h.point});
    if (!dynamic) anchors.push_back(h.particle);
  }
  // Tethers: every particle still joined to a fixed end stays within its
  // distance along the rope from that end. A tear cuts the walk, so nothing
  // beyond it is tethered.
  std::vector<RopeSimulation::Tether> tethers;
  for (int32_t anchor : anchors) {
    std::unordered_map<int32_t, float> reached{{anchor, 0.0f}};
    std::vector<int32_t> stack{anchor};
    while (!stack.empty()) {
      const int32_t p = stack.back();
      stack.pop_back();
      for (auto [next, rest] : links[p]) {
        if (reached.count(next)) continue;
        reached[next] = reached[p] + rest;
        stack.push_back(next);
        if (std::find(anchors.begin(), anchors.end(), next) == anchors.end())
          tethers.push_back({next, anchor, reached[next]});
      }
    }
  }
  s->SetRope(group_, std::move(distances), std::move(tethers), std::move(holders));
  s->simulation().SetCollisionRadius(group_, 0.5f * thickness);
  s->simulation().SetActive(group_, isActiveAndEnabled());
  WakeBodies();
}

bool Rope::Tear(int element) {
  RopeSolver* s = solver_;
  if (!built_ || !s || element < 0 || element >= int(elements_.size())) return false;
  RopeSimulation& sim = s->simulation();
  const int32_t p = elements_[element].particle1;
  const bool held = std::any_of(holds_.begin(), holds_.end(), [p](const Hold& h) { return h.particle == p; });
  float invMass;
  if (held) {
    // The hook end stays; what hangs below it is let go.
    invMass = 1.0f / particleMass;
  } else {
    sim.invMasses()[p] *= 2.0f;
    invMass = sim.invMasses()[p];
  }
  const vec3 position(sim.positions()[p]);
  const vec3 velocity(sim.velocities()[p]);
  const int32_t copy = sim.AddParticle(position, invMass, velocity);
  particles_.push_back(copy);
  elements_[element].particle1 = copy;
  RebuildConstraintsFromElements();
  return true;
}

void Rope::RemoveElements(int first, int count) {
  if (first < 0) {
    count += first;
    first = 0;
  }
  const int size = int(elements_.size());
  if (count <= 0 || first >= size) return;
  count = std::min(count, size - first);
  elements_.erase(elements_.begin() + first, elements_.begin() + first + count);
  RebuildConstraintsFromElements();
}

RopeSolver* Rope::solver() const { return solver_; }

float Rope::restLength() const {
  float sum = 0;
  for (const RopeElement& e : elements_) sum += e.restLength;
  return sum;
}

float Rope::CurrentLength() const {
  const RopeSolver* s = solver_;
  if (!s) return 0;
  const auto& x = s->positions();
  float sum = 0;
  for (const RopeElement& e : elements_) sum += glm::distance(vec3(x[e.particle1]), vec3(x[e.particle2]));
  return sum;
}

vec3 Rope::ParticleWorldPosition(int particle) const {
  const RopeSolver* s = solver_;
  return s ? s->WorldPosition(particle) : vec3(0);
}

void Rope::ElementWorldPositions(std::vector<vec3>& out) const {
  out.clear();
  const RopeSolver* s = solver_;
  if (!s) return;
  const mat4 toWorld = s->solverToWorld();
  const auto& x = s->positions();
  out.reserve(elements_.size() * 2);
  for (const RopeElement& e : elements_) {
    out.push_back(vec3(toWorld * vec4(vec3(x[e.particle1]), 1)));
    out.push_back(vec3(toWorld * vec4(vec3(x[e.particle2]), 1)));
  }
}

void Rope::WakeBodies() {
  for (const Hold& h : holds_)
    if (RigidBody* b = h.body) b->WakeUp();
}

void Rope::Release() {
  if (RopeSolver* s = solver_; s && built_) {
    WakeBodies();
    s->ForgetRope(group_);
    s->simulation().DestroyGroup(group_);
    for (int32_t p : particles_) s->simulation().RemoveParticle(p);
  }
  solver_ = nullptr;
  group_ = -1;
  built_ = false;
  particles_.clear();
  elements_.clear();
  holds_.clear();
}

void Rope::Fields(FieldVisitor& v) {
  // 0 lets `resolution` decide; the rope checks the rest against its own limit.
  Field(v, "particleCount", particleCount, FieldRange{0, kMaxParticles});
  Field(v, "resolution", resolution, FieldRange{0, 1000});
  Field(v, "start", start);
  Field(v, "end", end);
  Field(v, "particleMass", particleMass);
  Field(v, "thickness", thickness);
  Field(v, "attachments", attachments);
}

void Rope::Awake() {
  // A rope made in code is configured after it is added and built then; one
  // that names any size comes from a template and must build or say why not.
  if (!built_ && (particleCount != 0 || resolution != 0)) justBuilt_ = Build();
}

// A rope shown while the body it holds is away from the rope's drawn end or
// moving (a circle hooks a falling ball on a rope hidden till then) is laid
// afresh from its hook to the body and moves with the body. Left as drawn and
// at rest, it would hold the body by a point in the air beside it, and the
// solver would close the whole gap in one tick: the body flew off faster than
// anything a rope can give it.
void Rope::Seat(bool onlyIfNeeded) {
  RopeSolver* s = solver_;
  if (!built_ || !s || elements_.empty()) return;
  // Only a whole rope from a fixed hold to a body: a torn one keeps its pieces.
  for (size_t k = 0; k + 1 < elements_.size(); ++k)
    if (elements_[k].particle2 != elements_[k + 1].particle1) return;
  std::vector<int32_t> chain{elements_.front().particle1};
  std::vector<RopeElement*> links;  // links[k] joins chain[k] and chain[k + 1]
  for (RopeElement& e : elements_) {
    chain.push_back(e.particle2);
    links.push_back(&e);
  }
  auto holdOf = [this](int32_t p) -> Hold* {
    for (Hold& h : holds_)
      if (h.particle == p) return &h;
    return nullptr;
  };
  Hold* hook = holdOf(chain.front());
  Hold* held = holdOf(chain.back());
  if (hook && held && hook->type == RopeAttachmentType::Dynamic && held->type == RopeAttachmentType::Fixed) {
    std::swap(hook, held);
    std::reverse(chain.begin(), chain.end());
    std::reverse(links.begin(), links.end());
  }
  if (!hook || !held || hook->type != RopeAttachmentType::Fixed || held->type != RopeAttachmentType::Dynamic) return;
  RigidBody* body = held->body;
  const Transform* hookAt = hook->target;
  if (!body || !hookAt) return;

  RopeSimulation& sim = s->simulation();
  const mat4 toWorld = s->solverToWorld();
  const mat4 toSolver = glm::inverse(toWorld);
  const vec3 a = hookAt->TransformPoint(hook->point);
  // The body holds the rope where its end now is, but by its surface: never
  // by a point beyond its bounds. (The body may have been moved since Bullet
  // last saw it: only its size is taken from there.)
  vec3 b(toWorld * vec4(vec3(sim.positions()[chain.back()]), 1));
  bool pulledIn = false;
  if (const btRigidBody* rb = body->bulletBody()) {
    btVector3 lo, hi;
    rb->getAabb(lo, hi);
    const vec3 half = ToGlm((hi - lo) * 0.5f);
    const float reach = std::min({half.x, half.y, half.z});
    const Transform* at = body->transform();
    const vec3 centre = at->position() + at->rotation() * body->centerOfMassOffset();
    const float away = glm::distance(b, centre);
    if (std::isfinite(away) && away > reach * 1.01f + 1e-3f) {
      b = centre + (b - centre) * (reach / away);
      pulledIn = true;
    }
  }
  // The rope goes along with the body, not round with its spin.
  const vec3 velocity = body->velocity();
  if (onlyIfNeeded && !pulledIn && glm::length(velocity) < 1e-3f) return;
  const Transform* bt = body->transform();
  held->point = glm::inverse(bt->rotation()) * (b - bt->position());

  // A rope too short to reach is as long as the gap when it appears; the
  // solver holds it to that length from then on.
  const float span = glm::distance(a, b);
  float length = restLength();
  if (span > length && length > 0) {
    for (RopeElement& e : elements_) e.restLength *= span / length;
    length = span;
  }
  // Straight when taut; slack hangs in a V below the line, so that no
  // element starts squeezed and pushes the body away.
  const vec3 axis = span > 1e-6f ? (b - a) / span : vec3(0, -1, 0);
  vec3 side = vec3(0, -1, 0) - axis * glm::dot(vec3(0, -1, 0), axis);
  if (glm::length(side) < 1e-3f) side = glm::cross(axis, vec3(0, 0, 1));
  side = glm::normalize(side);
  const float half = 0.5f * length;
  const vec3 knee = 0.5f * (a + b) + side * std::sqrt(std::max(0.0f, half * half - 0.25f * span * span));
  const mat3 rotateToSolver(toSolver);
  float along = 0;
  for (size_t k = 0; k < chain.size(); ++k) {
    if (k > 0) along += links[k - 1]->restLength;
    const float t = length > 0 ? std::min(1.0f, along / length) : 1.0f;
    vec3 p;
    if (span >= length - 1e-5f)
      p = a + (b - a) * t;
    else
      p = along <= half ? a + (knee - a) * (along / half) : knee + (b - knee) * ((along - half) / half);
    sim.positions()[chain[k]] = vec4(vec3(toSolver * vec4(p, 1)), 0);
    sim.velocities()[chain[k]] = vec4(rotateToSolver * (velocity * t), 0);
  }
  RebuildConstraintsFromElements();
}

void Rope::OnEnable() {
  RopeSolver* s = solver_;
  if (!built_ || !s) return;
  // Right after a build the rope is where it was drawn; it is laid afresh
  // then only if its body moves or holds it beyond its bounds.
  Seat(justBuilt_);
  justBuilt_ = false;
  s->simulation().SetActive(group_, true);
  WakeBodies();
}

void Rope::OnDisable() {
  RopeSolver* s = solver_;
  if (!built_ || !s) return;
  s->simulation().SetActive(group_, false);
  WakeBodies();
}

void Rope::OnDestroy() { Release(); }

}  // namespace pincut
