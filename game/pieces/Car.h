#pragma once
#include "engine/physics/RigidBody.h"
#include "game/pieces/LevelItem.h"

namespace pincut {

// Waits kinematic until a ball sets it rolling; bounces off springs.
class Car : public LevelItem {
 public:
  Ref<RigidBody> rid;

  void Fields(FieldVisitor& v) override;
  void OnReset() override;
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace pincut
