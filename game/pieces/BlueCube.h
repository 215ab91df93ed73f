#pragma once
#include "game/pieces/LevelItem.h"

namespace pincut {

// Hangs still (kinematic) until a ball or a blast knocks it loose.
class BlueCube : public LevelItem {
 public:
  bool isFixedForce = false;
  vec3 fixedForce{0};

  void Fields(FieldVisitor& v) override;
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace pincut
