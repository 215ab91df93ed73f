#pragma once
#include <cstdint>

namespace pincut {

// The game's one random stream. Seedable (--seed) so headless runs repeat.
// The distributions are our own arithmetic, not <random>'s, so a seed gives the
// same numbers with every standard library.
class Random {
 public:
  static void InitState(uint64_t seed);
  // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform float in [min, max], both ends included.
  static float Range(float min, float max);
  // Uniform float in [0, 1].
  static float Value();
  static uint32_t NextU32();
};

}  // namespace pincut
