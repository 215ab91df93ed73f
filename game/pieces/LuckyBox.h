#pragma once
#include "game/pieces/LevelItem.h"

namespace pincut {

// A lucky box lying in the level; present only while the HUD holds none.
class LuckyBox : public LevelItem {
 public:
  bool isGet = false;

  void Fields(FieldVisitor& v) override;
  void OnReset() override;
  void Start() override;

  void Get();
};

}  // namespace pincut
