#pragma once
#include "game/pieces/LevelItem.h"

namespace pincut {

// A wheel that keeps turning, one degree per physics step.
class Roller : public LevelItem {
 public:
  void FixedUpdate() override;
};

}  // namespace pincut
