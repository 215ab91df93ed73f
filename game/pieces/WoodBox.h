#pragma once
#include <vector>

#include "game/pieces/LevelItem.h"

namespace pincut {

class RigidBody;

// A stack of frozen parts that falls apart once something crushes it.
class WoodBox : public LevelItem {
 public:
  std::vector<Ref<RigidBody>> hingineLinkBlocks;

  void Fields(FieldVisitor& v) override;
  void OnReset() override;
  void OnCollisionEnter(const Collision& collision) override;

  void Crush();

 private:
  std::vector<Ref<RigidBody>> allRids;
};

}  // namespace pincut
