#pragma once
// What the checker says about one level: one JSON line of the report.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/levelcheck/LevelSim.h"
#include "tools/levelcheck/Search.h"

namespace pincut::levelcheck {

struct CheckOptions {
  int maxSwipes = 4;
  int robustnessRuns = 20;
  int64_t maxPlans = 20000;
  double maxSeconds = 600;
  // Where to write the surest passing plan as the level's walkthrough; empty: nowhere.
  std::string walkthroughDir;
  // Where the shipped walkthroughs are (Kind/N.txt): one stays the level's
  // walkthrough when it is as sure as any plan found; empty: none.
  std::string shippedDir;
  std::string idea;
  // Every plan tried, one JSON line each, to stderr (for a level author).
  bool isListingPlans = false;
  // No search: the shipped walkthrough alone is played and judged (quick, for a level author).
  bool isSearching = true;
};

nlohmann::ordered_json CheckLevel(const LevelId& level, const CheckOptions& options, SearchCounters& counters);

// The walkthrough file's text for `plan`, keyed to the level file as it lies
// under the content root now (a "# Keyed to" line with its FNV-1a 64): the
// content generator keeps the plan only while it writes that very file.
std::string WalkthroughText(const LevelId& level, const Plan& plan);

// A walkthrough file of swipes as a plan (its cuts not known yet); none when
// the file is missing, unreadable or holds anything but swipes.
std::optional<Plan> ReadWalkthrough(const std::filesystem::path& file);

enum class Written { kWritten, kUnchanged, kFailed };
// Writes `plan` as the walkthrough `file`, unless the file already holds its
// very swipes (then it is left as it is, comments and all) and is not one of
// ours keyed to another version of the level.
Written WriteWalkthrough(const std::filesystem::path& file, const LevelId& level, const Plan& plan);

// The passing plans (sorted best first in the tie-break order) worth scoring
// for robustness, at most `count`, in that order: every set of cuts gets its
// share, spread evenly over its plans from first to last (the surest press is
// seldom the earliest). Only plans that take as many of the `keysHeld` keys as
// the first are candidates.
std::vector<const Plan*> SpreadCandidates(const std::vector<Plan>& passing, int keysHeld, size_t count);

// The perturbed replays of `plan`: `runs` with each swipe moved up to 0.3
// units across its stroke (along the ropes it cuts) and pressed 0 to 12 frames
// late (the first four at the corners: +-0.3, on time and 12 frames late; the
// rest drawn evenly, the same each time for one level), then the whole plan
// begun 1 to 12 frames late, one each.
std::vector<Plan> Perturbations(const LevelId& level, const Plan& plan, int runs);

// The share of `plan`'s Perturbations that still pass.
double Robustness(const LevelId& level, const Plan& plan, int runs);

}  // namespace pincut::levelcheck
