#pragma once
#include "engine/tween/Tween.h"
#include "game/pieces/LevelItem.h"

namespace pincut {

// A key that a ball picks up; it counts towards the keys of the current level.
class ChestKey : public LevelItem {
 public:
  void Fields(FieldVisitor& v) override;
  void OnReset() override;
  void Start() override;
  void OnTriggerEnter(Collider* other) override;

  void PlayGetEffect();
  bool IsGet() const { return isGet; }

 private:
  bool isGet = false;
  TweenHandle bob;
};

}  // namespace pincut
