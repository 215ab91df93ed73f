#pragma once
// Position-based particle ropes, coupled both ways to Bullet bodies. Plain data
// and a solver with no scene objects, so that it can be driven directly.
//
// Each of Bullet's internal ticks: BeginTick() before Bullet moves the bodies,
// EndTick() after. EndTick runs a few substeps: integrate the free particles,
// one pass over the distance constraints (XPBD with zero compliance), then the
// tethers, which keep every particle (and an attached body) within its
// along-rope distance of a fixed end; that is what keeps a heavy ball from
// stretching the rope. A body takes part through its effective mass at the
// attachment point and gets the summed correction as a change of pose and an
// impulse at the end of the tick. Free particles are kept out of the obstacles
// given for the tick (one way: the obstacles are not pushed back), with some
// friction, after the constraints of every substep.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/rope/RopeCollision.h"

class btRigidBody;

namespace pincut {

class RopeSimulation {
 public:
  struct Distance {
    int32_t a, b;
    float rest;
  };
  struct Tether {
    int32_t particle;  // may be one pinned to a body: then the body is held
    int32_t anchor;    // a fixed particle
    float length;
  };
  // A particle held by something. Fixed: `point` is its place in solver space,
  // set before each step. Body: `point` is the offset from the body's centre of
  // mass in the body's frame; a kinematic or sleeping body holds it like a fixed point.
  struct Pin {
    int32_t particle;
    btRigidBody* body = nullptr;
    vec3 point{0};
  };

  RopeSimulation();

  // Particles: slots are reused after removal. Positions are in solver space;
  // w is unused (0).
  int AddParticle(vec3 position, float invMass, vec3 velocity = vec3(0));
  void RemoveParticle(int index);
  int particleCount() const { return int(positions_.size()); }
  const std::vector<vec4>& positions() const { return positions_; }
  std::vector<vec4>& positions() { return positions_; }
  const std::vector<vec4>& velocities() const { return velocities_; }
  std::vector<vec4>& velocities() { return velocities_; }
  const std::vector<float>& invMasses() const { return invMasses_; }
  std::vector<float>& invMasses() { return invMasses_; }
  // Whether the particle is used by an active group (simulated and drawn).
  bool IsSimulated(int index) const;

  // One group per rope. Constraints run in the order given.
  int CreateGroup();
  void DestroyGroup(int group);
  void SetConstraints(int group, std::vector<Distance> distances, std::vector<Tether> tethers, std::vector<Pin> pins);
  // Replaces the pins only (a holder appeared or went away).
  void SetPins(int group, std::vector<Pin> pins);
  void SetActive(int group, bool active);
  // How far a group's particles keep from obstacles (the rope's half thickness).
  void SetCollisionRadius(int group, float radius);
  // The obstacles of the next EndTick, in solver space; empty: none.
  std::vector<RopeObstacle>& obstacles() { return obstacles_; }
  // The box, in solver space, that the free particles can reach within
  // `seconds` (their collision radius included); false when none is simulated.
  bool ReachBounds(float seconds, vec3& lo, vec3& hi);
  // Pins may be retargeted every step without a rebuild.
  std::vector<Pin>& pins(int group);

  // Solver space: `solverToWorld` must be a rigid transform (the level root is
  // never scaled). Gravity is given in world space.
  void SetFrame(const mat4& solverToWorld);
  void SetGravity(vec3 worldGravity) { worldGravity_ = worldGravity; }
  int substepsPerTick = 5;
  float damping = 0;  // fraction of particle velocity lost per second

  void BeginTick();
  void EndTick(float tickSeconds);

 private:
  struct Group {
    bool alive = false;
    bool active = false;
    std::vector<Distance> distances;
    std::vector<Tether> tethers;
    std::vector<Pin> pins;
    float radius = 0.05f;
  };
  // What a body pin sees during one tick.
  struct Coupling {
    btRigidBody* body = nullptr;
    float invMass = 0;
    mat3 invInertia{0};
    vec3 com0{0}, com1{0};
    quat rot0{1, 0, 0, 0}, rot1{1, 0, 0, 0};
    vec3 linear{0};   // accumulated position change of the centre of mass
    vec3 angular{0};  // accumulated small rotation
  };
  enum Role : int32_t { kInactive = -3, kFree = -2, kFixed = -1 };  // >= 0: index into pinRefs_

  void Flatten();
  vec3 PinPosition(int pin, float alpha) const;
  vec3 Position(int particle, float alpha) const;
  float InvMassDot(int particle, vec3 u, vec3 v) const;
  void SolveChain(int first, int last, float alpha);
  float InvMassAlong(int particle, vec3 n) const;
  void Move(int particle, vec3 n, float lambda);
  void FindContacts(float tickSeconds);
  // A particle pressed against an obstacle weighs as if the obstacle held it,
  // so that the constraints pull what hangs beyond it instead of pulling it
  // back in (a light rope dragged over a box drags the ball after it).
  float FreeInvMass(int particle) const {
    return particle < int(pressed_.size()) && pressed_[particle] ? invMasses_[particle] * 0.01f : invMasses_[particle];
  }
  void Collide(float tickSeconds);

  std::vector<vec4> positions_, velocities_;
  std::vector<vec3> previous_;
  std::vector<float> invMasses_;
  std::vector<bool> used_;
  std::vector<int> freeSlots_;
  std::vector<Group> groups_;

  // Flattened over the active groups.
  bool dirty_ = true;
  std::vector<int32_t> role_;
  std::vector<int32_t> simulated_;
  std::vector<Distance> distances_;
  std::vector<int> chainStarts_;  // with distances_.size() at the end
  std::vector<Tether> tethers_;
  // Scratch of SolveChain.
  std::vector<vec3> normals_;
  std::vector<float> diag_, upper_, lower_, rhs_;
  struct PinRef {
    int group, index;
    int coupling;  // -1: fixed
    vec3 offset;   // body pins: offset in the body frame
  };
  std::vector<PinRef> pinRefs_;
  std::vector<Coupling> couplings_;
  std::vector<vec3> fixedPoints_;
  // Collisions: per simulated particle its group; the pairs near enough to meet in this tick.
  std::vector<int32_t> groupOf_;
  std::vector<RopeObstacle> obstacles_;
  struct Contact {
    int32_t particle, obstacle;
  };
  std::vector<Contact> contacts_;
  std::vector<bool> pressed_;  // pushed out in the last substep

  mat4 solverToWorld_{1};
  mat3 worldToSolverRot_{1};
  mat3 solverToWorldRot_{1};
  vec3 worldGravity_{0, -9.81f, 0};
};

}  // namespace pincut
