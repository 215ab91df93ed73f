#pragma once
// A piece that only stands there: the passing plan never moves it, fires it
// or takes it, and with it gone the same plan passes the same way. A player
// learns nothing from it; either it is used or it goes.
#include <string>
#include <vector>

#include "tools/levelcheck/LevelSim.h"
#include "tools/levelcheck/Plan.h"

namespace pincut::levelcheck {

// Moved less than this (units) and turned less than kStillDegrees a piece stood still.
constexpr float kStill = 0.05f;
constexpr float kStillDegrees = 3.0f;

// The pieces of the level (its items but ropes, balls and pins) that `plan`
// leaves untouched and does without, by the name of their object. `sideGoals`:
// piece kinds the idea names as a side goal, never decorative.
std::vector<std::string> DecorativePieces(const LevelId& level, const Plan& plan,
                                          const std::vector<std::string>& sideGoals);

// The piece kinds an idea names as side goals: its "[side: KIND, ...]" marker.
std::vector<std::string> SideGoals(const std::string& idea);

}  // namespace pincut::levelcheck
