#pragma once

namespace pincut {

// How a tween's progress maps onto its value.
enum class Ease { Linear, OutQuad, OutBounce };

// Eased progress for t in [0, 1]. Every ease gives exactly 0 at 0 and exactly 1
// at 1, so a tween that runs out lands on its end value to the last bit.
float EaseValue(Ease ease, float t);

}  // namespace pincut
