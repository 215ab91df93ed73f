#pragma once
#include "engine/render/Animator.h"
#include "game/pieces/LevelItem.h"

namespace pincut {

class RigidBody;

// Kicks balls and cars away, with a short bounce of its animation.
class Spring : public LevelItem {
 public:
  float springFroce = 38;
  bool isNormal = false;
  bool isFixed = false;
  vec3 fixedDir{0};
  bool isBoxSpring = false;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnReset() override;
  void OnCollisionEnter(const Collision& collision) override;
  void AddSpringForce(RigidBody* targetRid);

  Animator* animator() const { return _animator; }

 private:
  Ref<Animator> _animator;
};

}  // namespace pincut
