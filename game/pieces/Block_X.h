#pragma once
#include <vector>

#include "game/pieces/LevelItem.h"

namespace pincut {

class RigidBody;

// Releases its frozen pins when a ball passes through.
class Block_X : public LevelItem {
 public:
  std::vector<Ref<RigidBody>> allBowlings;

  void Fields(FieldVisitor& v) override;
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace pincut
