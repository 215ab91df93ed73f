#pragma once
#include "engine/core/Component.h"

namespace pincut {

// Clips what lies below it to its own rect: a scroll view's viewport, so that
// the cells scrolled out of view are neither drawn nor pressed.
class RectMask : public Component {};

}  // namespace pincut
