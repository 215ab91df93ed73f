#pragma once
// A level as it stands when it loads, before anything moved: a piece upside
// down, a solid inside another, a car that does not stand on its ramp. Each
// is an authoring slip a player sees at once.
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "tools/levelcheck/LevelSim.h"

namespace pincut::levelcheck {

// Deeper than this (units) one solid inside another is a slip, not a touch.
constexpr float kInside = 0.1f;
// A car stands on its ramp when its wheels, let down this far, meet it.
constexpr float kCarRest = 0.3f;

// How deep `a` and `b` overlap (0 when apart or only touching).
float Overlap(const WorldShape& a, const WorldShape& b);

// Every slip of the level as it loads, one line each.
std::vector<std::string> PlacementErrors(const LevelSim& sim);

}  // namespace pincut::levelcheck
