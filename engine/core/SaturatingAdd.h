#pragma once
#include <climits>

namespace pincut {

// Counters the player keeps for years (coins, stages) stop at the largest
// number rather than wrap to a negative one.
constexpr int AddSaturated(int a, int b) {
  long long sum = (long long)a + b;
  return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : int(sum);
}

}  // namespace pincut
