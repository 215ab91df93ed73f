#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace pincut {

class RigidBody;
class RopeSolver;
class Transform;

// An edge of a rope: two solver particle indices and the length between them.
// A rope's elements are ordered from its first particle to its last.
struct RopeElement {
  int32_t particle1 = 0;
  int32_t particle2 = 0;
  float restLength = 0;
};

enum class RopeAttachmentType : int32_t {
  Fixed,    // the particle follows the target transform; nothing pulls back
  Dynamic,  // the particle is held by the target's rigid body, both ways
};

}  // namespace pincut

PINCUT_ENUM_NAMES(pincut::RopeAttachmentType, {0, "Fixed"}, {1, "Dynamic"});

namespace pincut {

// Template data: which particle (0 the first, -1 the last) holds on to what.
// The particle keeps the offset it has from the target when the rope is built.
struct RopeAttachment {
  int32_t particle = 0;
  Ref<Transform> target;
  RopeAttachmentType type = RopeAttachmentType::Fixed;
  void Fields(FieldVisitor& v);
};

// A rope of particles in the RopeSolver found on its object or an ancestor (the
// level root), built from its template data when it first wakes: a straight
// line from `start` to `end` (in this object's local space) of `particleCount`
// particles, or of `resolution` particles per unit of length. Simulated while
// the rope is active and enabled.
class Rope : public Component {
 public:
  int32_t particleCount = 0;
  float resolution = 0;
  vec3 start{0};
  vec3 end{0, -1, 0};
  float particleMass = 0.1f;
  float thickness = 0.1f;  // for drawing
  std::vector<RopeAttachment> attachments;

  // (Re)creates the particles and elements from the template data; false (and an
  // error on the engine channel) when the data cannot make a rope.
  bool Build();
  bool isBuilt() const { return built_; }

  const std::vector<RopeElement>& elements() const { return elements_; }
  RopeSolver* solver() const;
  // Every solver particle this rope has made, tear copies included.
  const std::vector<int32_t>& particles() const { return particles_; }

  // Splits the rope at the start of `element`: its first particle is copied,
  // each keeping half the mass (a held particle's copy is free and of ordinary
  // mass), and the element starts at the copy. False for an index out of range.
  bool Tear(int element);
  // Drops `count` elements from `first` on (clamped to the list).
  void RemoveElements(int first, int count);
  // Makes the constraints (distances, tethers to the fixed ends, holders) match
  // the element list. Tear and RemoveElements do it themselves.
  void RebuildConstraintsFromElements();

  float restLength() const;
  // Sum of the current element lengths, in solver units.
  float CurrentLength() const;
  vec3 ParticleWorldPosition(int particle) const;
  // For drawing: both end points of every element, in world space, in order.
  void ElementWorldPositions(std::vector<vec3>& out) const;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Hold {
    int32_t particle;
    RopeAttachmentType type;
    Ref<Transform> target;
    Ref<RigidBody> body;
    vec3 point;
  };
  void Release();
  void WakeBodies();
  // Lays a hook-to-body rope afresh when it is shown: see Rope.cpp.
  void Seat(bool onlyIfNeeded);

  Ref<RopeSolver> solver_;
  int group_ = -1;
  bool built_ = false;
  bool justBuilt_ = false;  // built in this activation, not yet enabled
  std::vector<int32_t> particles_;
  std::vector<RopeElement> elements_;
  std::vector<Hold> holds_;
};

}  // namespace pincut
