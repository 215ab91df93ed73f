#pragma once
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace pincut {

enum class TouchPhase : int32_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. A finger that began and lifted shows up
// in two frames: Began in the first, Ended in a later one.
struct Touch {
  int fingerId = -1;
  TouchPhase phase = TouchPhase::Canceled;
  vec2 position{0};       // screen pixels, origin bottom-left, y up
  vec2 deltaPosition{0};  // movement since the previous frame
};

// Keys the game and the text fields read. Escape is the phone's back key (on a desktop, F10).
enum class KeyCode : int32_t { None, Escape, Return, Backspace };

}  // namespace pincut

PINCUT_ENUM_NAMES(pincut::TouchPhase, {0, "Began"}, {1, "Moved"}, {2, "Stationary"}, {3, "Ended"}, {4, "Canceled"});
