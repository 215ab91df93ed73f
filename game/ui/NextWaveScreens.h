#pragma once
#include "engine/core/Component.h"

namespace pincut {

// Screens that arrive with the next pieces of the game. They exist as types so
// that the screen manager can hold references to them; until then the scene
// leaves those references empty.
class LuckBoxUI : public Component {
 public:
  void Init();
};

class GiftUI : public Component {
 public:
  void Init();
};

class Tootip : public Component {
 public:
  void ShowTootip(const std::string& text);
};

}  // namespace pincut
