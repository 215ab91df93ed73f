#pragma once
#include "game/pieces/LevelItem.h"

namespace pincut {

// Collects a lucky box that touches it.
class BlockDy : public LevelItem {
 public:
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace pincut
