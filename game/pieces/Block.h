#pragma once
#include "game/pieces/LevelItem.h"

namespace pincut {

class RigidBody;
class Rope3D;

// Frozen until a ball, a TNT or a pin hits it; a reward-10 block never falls and
// instead keeps its rope's reward decision waiting.
class Block : public LevelItem {
 public:
  bool isCollisionPassLevel = false;
  bool isReward10 = false;
  Ref<Rope3D> rope3DReward10;

  void Fields(FieldVisitor& v) override;
  void OnReset() override;
  void OnCollisionEnter(const Collision& collision) override;

  void OnEableJoint();

 private:
  Ref<RigidBody> rid;
};

}  // namespace pincut
