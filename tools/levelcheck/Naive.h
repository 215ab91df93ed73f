#pragma once
// The plays of a player who does not think: one long horizontal swipe through
// every rope where it hangs, or every rope cut in turn from the top one down.
// A level either of them passes is no puzzle (but for a teaching level).
#include <optional>
#include <vector>

#include "tools/levelcheck/LevelSim.h"
#include "tools/levelcheck/Plan.h"

namespace pincut::levelcheck {

// The naive player's first press: a second into the level.
constexpr int64_t kNaivePress = 60;
// Between the presses of the top-to-bottom play.
constexpr int kNaiveGap = 30;

struct NaivePlays {
  Plan line;       // one horizontal swipe at frame 60, at the height that crosses the most ropes
  Plan topDown;    // each rope from the highest anchor down, 30 frames apart
};

NaivePlays PlayNaive(const LevelId& level);

// The horizontal stroke across `ropes` at the height that crosses the most
// live ones (the middle of the best band of heights), reaching a unit past
// the outermost; none when no rope is live.
std::optional<Segment> LongLine(const std::vector<RopeShape>& ropes);

}  // namespace pincut::levelcheck
