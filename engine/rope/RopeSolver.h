#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/rope/RopeSimulation.h"

namespace pincut {

class RigidBody;
class Transform;

// The particles of every rope below a level root, in that root's space: moving
// the root moves its ropes. Runs the rope substeps inside the physics step.
class RopeSolver : public Component, public PhysicsStepListener {
 public:
  // Rope substeps per fixed step (spread over Bullet's internal substeps).
  int32_t substeps = 20;
  // Fraction of particle velocity lost per second.
  float damping = 0;
  // Keep the particles out of the solid colliders of the world (one way).
  bool collide = true;

  const std::vector<vec4>& positions() const { return sim_.positions(); }
  const std::vector<vec4>& velocities() const { return sim_.velocities(); }
  const std::vector<float>& invMasses() const { return sim_.invMasses(); }
  bool IsSimulated(int particle) const { return sim_.IsSimulated(particle); }
  // The root's position and rotation (its scale is not part of solver space).
  mat4 solverToWorld() const;
  vec3 WorldPosition(int particle) const;
  RopeSimulation& simulation() { return sim_; }

  // Who holds a particle: a fixed transform (`point` in its local space) or a
  // body (`point` relative to the body's object, in its rotated unscaled frame).
  struct Holder {
    int32_t particle = 0;
    bool isDynamic = false;
    Ref<Transform> target;
    Ref<RigidBody> body;
    vec3 point{0};
  };
  // Sets a rope's constraints; the holders are resolved to pins at every step.
  void SetRope(int group, std::vector<RopeSimulation::Distance> distances, std::vector<RopeSimulation::Tether> tethers,
               std::vector<Holder> holders);
  void ForgetRope(int group);

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  void BeginStep(float stepSeconds, int ticks) override;
  void PreTick(float tickSeconds) override;
  void PostTick(float tickSeconds) override;

 private:
  struct RopeHolders {
    int group = -1;
    std::vector<Holder> holders;
    std::vector<bool> live;
  };
  RopeSimulation::Pin ResolvePin(const Holder& h, const mat4& worldToSolver, bool* live) const;

  RopeSimulation sim_;
  std::vector<RopeHolders> ropes_;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace pincut
