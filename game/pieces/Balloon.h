#pragma once
#include "engine/physics/RigidBody.h"
#include "game/pieces/LevelItem.h"

namespace pincut {

// Floats up at a steady speed, drifting with the level's wind.
class Balloon : public LevelItem {
 public:
  Ref<RigidBody> rid;
  float upFroce = 3;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void FixedUpdate() override;

  float sideways() const { return xForce; }

 private:
  float xForce = 0;
};

}  // namespace pincut
