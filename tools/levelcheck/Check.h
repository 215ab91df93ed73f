#pragma once
// What the checker says about one level: one JSON line of the report.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/levelcheck/LevelSim.h"
#include "tools/levelcheck/Search.h"

namespace pincut::levelcheck {

struct CheckOptions {
  int maxSwipes = 4;
  int robustnessRuns = 20;
  int64_t maxPlans = 20000;
  double maxSeconds = 600;
  // Where to write the shortest passing plan as the level's walkthrough; empty: nowhere.
  std::string walkthroughDir;
  std::string idea;
  // Every plan tried, one JSON line each, to stderr (for a level author).
  bool isListingPlans = false;
};

nlohmann::ordered_json CheckLevel(const LevelId& level, const CheckOptions& options, SearchCounters& counters);

// The walkthrough file's text for `plan`.
std::string WalkthroughText(const LevelId& level, const Plan& plan);

// The share of perturbed replays of `plan` that still pass: each swipe moved
// up to 0.3 units across its stroke (along the ropes it cuts) and pressed up
// to 0.2 s late; the same `runs` perturbations each time for one level.
double Robustness(const LevelId& level, const Plan& plan, int runs);

}  // namespace pincut::levelcheck
