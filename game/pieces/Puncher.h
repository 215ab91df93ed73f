#pragma once
#include "engine/render/Animator.h"
#include "game/pieces/LevelItem.h"

namespace pincut {


// A boxing glove on an arm: on the beat of its animation it punches what is
// in front of its fist.
class Puncher : public LevelItem {
 public:
  float Speed = 1;
  float hitForce = 0;
  float radius = 0;
  vec3 offest{0};

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void FixedUpdate() override;
  bool OnAnimationEvent(std::string_view function) override;
  void OutHit();

 private:
  Ref<Animator> animator;
};

}  // namespace pincut
