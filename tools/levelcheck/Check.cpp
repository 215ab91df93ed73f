#include "tools/levelcheck/Check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/levelcheck/Fork.h"

namespace pincut::levelcheck {
namespace {

// A walkthrough must pass whatever the seed (a player's run seeds from the
// clock): the search's own, the play tests' and one more.
constexpr uint64_t kProofSeeds[] = {kSearchSeed, 11, 1};
// The game's state hash is compared a second after the pass (the slide to the
// next level, or the level-complete screen, is under way).
constexpr int kHashFramesAfterPass = 60;
// How many of the shortest passing plans are replayed, at most, for one that
// passes from a fresh start.
constexpr int kCandidates = 8;
// Of the shortest plans that replay, this many are tried for the one a player
// is surest to repeat (a quick robustness of kQuickRuns each): the walkthrough
// is also played where the game meets the level after another, at another
// place on the track and another phase of the fixed step, not bit for bit.
constexpr int kPicks = 4;
constexpr int kQuickRuns = 8;

struct Facts {
  int pins = 0;
  int ropes = 0;
  int keys = 0;
  std::vector<std::pair<std::string, int>> pieces;
  std::vector<std::string> errors;
};

Facts FactsOf(const LevelId& level) {
  const nlohmann::json j = nlohmann::json::parse(InCopy([&](int out) {
                                                   auto sim = LevelSim::Start(level);
                                                   nlohmann::json f;
                                                   f["loaded"] = sim->level() != nullptr;
                                                   f["pins"] = sim->pins();
                                                   f["ropes"] = sim->Ropes().size();
                                                   f["keys"] = sim->keysHeld();
                                                   f["pieces"] = sim->Pieces();
                                                   f["errors"] = sim->Errors();
                                                   WriteAll(out, f.dump());
                                                 }),
                                                 nullptr, false);
  Facts f;
  if (!j.is_object()) {
    f.errors.push_back("the level could not be played (the copy that loads it failed)");
    return f;
  }
  f.pins = j.value("pins", 0);
  f.ropes = j.value("ropes", 0);
  f.keys = j.value("keys", 0);
  f.pieces = j.value("pieces", std::vector<std::pair<std::string, int>>());
  f.errors = j.value("errors", std::vector<std::string>());
  if (!j.value("loaded", false)) f.errors.push_back("the level did not load");
  return f;
}

// Every key the level holds taken (they lie on the path of the solution a
// player should find), then fewest swipes, the earliest pass, the earliest presses.
bool Shorter(const Plan& a, const Plan& b, int keysHeld) {
  auto key = [&](const Plan& p) {
    std::vector<int64_t> k{p.keys >= keysHeld ? 0 : 1, int64_t(p.steps.size()), p.passFrame};
    for (const Step& s : p.steps) k.push_back(s.frame);
    return k;
  };
  return key(a) < key(b);
}

// Cuts something with every swipe and keeps the cut sets when replayed: the
// plan a player can follow.
bool IsClean(const Plan& plan) {
  return std::all_of(plan.steps.begin(), plan.steps.end(), [](const Step& s) { return !s.ropes.empty(); });
}

bool SameCuts(const Plan& a, const Plan& b) {
  if (a.steps.size() != b.steps.size()) return false;
  for (size_t i = 0; i < a.steps.size(); ++i)
    if (a.steps[i].ropes != b.steps[i].ropes) return false;
  return true;
}

// A small generator of our own: the perturbations repeat on every machine.
struct Lcg {
  uint64_t state;
  double Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return double(state >> 11) / double(1ull << 53);
  }
};

}  // namespace

std::string WalkthroughText(const LevelId& level, const Plan& plan) {
  std::string out = "# Passes Level/" + level.path() + " from a fresh store: pincut --level " + level.path() +
                    " --script assets/scripts/" + level.path() + ".txt\n";
  out += "# Written by tools/levelcheck (the shortest passing plan it found); ropes by their order in the level:";
  for (const Step& s : plan.steps) {
    out += " [";
    for (size_t i = 0; i < s.ropes.size(); ++i) out += (i ? " " : "") + std::to_string(s.ropes[i] + 1);
    out += "]";
  }
  out += "\n# FRAME swipe X1 Y1 X2 Y2 FRAMES (world units on the level's plane)\n";
  return out + plan.Script();
}

double Robustness(const LevelId& level, const Plan& plan, int runs) {
  if (runs <= 0 || plan.steps.empty()) return 0;
  Lcg random{uint64_t(int(level.kind)) * 1000003u + uint64_t(level.number)};
  int passed = 0;
  for (int run = 0; run < runs; ++run) {
    Plan moved = plan;
    int64_t earliest = 0;
    for (Step& s : moved.steps) {
      const vec2 d = s.swipe.to - s.swipe.from;
      const float len = glm::length(d);
      const vec2 across = len > 0 ? vec2(-d.y, d.x) / len : vec2(0, 1);
      const float shift = float(random.Next() * 0.6 - 0.3);
      s.swipe = AsPlayed({s.swipe.from + across * shift, s.swipe.to + across * shift});
      s.frame += int64_t(random.Next() * 12.999);
      // A player's second swipe never comes before the first has ended.
      s.frame = std::max(s.frame, earliest);
      earliest = s.frame + kSwipeFrames + 24 + 1;
    }
    if (Replay(level, moved).passed) ++passed;
  }
  return double(passed) / double(runs);
}

nlohmann::ordered_json CheckLevel(const LevelId& level, const CheckOptions& options, SearchCounters& counters) {
  const double started = Now();
  nlohmann::ordered_json r;
  r["level"] = level.path();
  r["idea"] = options.idea;
  const Facts facts = FactsOf(level);
  r["pins"] = facts.pins;
  r["ropes"] = facts.ropes;
  r["keysHeld"] = facts.keys;
  nlohmann::ordered_json pieces = nlohmann::ordered_json::object();
  for (auto& [kind, n] : facts.pieces) pieces[kind] = n;
  r["pieces"] = pieces;

  const Plan alone = PlayAlone(level);
  r["selfPass"] = alone.passed;

  SearchLimits limits;
  limits.maxPlans = options.maxPlans;
  limits.deadline = options.maxSeconds > 0 ? started + options.maxSeconds : 0;
  std::vector<Plan> passing;
  int64_t plans = 0, passingPlans = 0;
  double oneSwipeShare = 0;
  int firstPassing = 0;
  for (int swipes = 1; swipes <= options.maxSwipes && facts.errors.empty(); ++swipes) {
    const std::vector<Plan> found = SearchPlans(level, swipes, limits, counters);
    int64_t pass = 0;
    if (options.isListingPlans)
      for (const Plan& p : found) std::fprintf(stderr, "%s %s", level.path().c_str(), p.Encode().c_str());
    for (const Plan& p : found)
      if (p.passed) {
        ++pass;
        if (IsClean(p)) passing.push_back(p);
      }
    const bool takesTheKeys =
        std::any_of(passing.begin(), passing.end(), [&](const Plan& p) { return p.keys >= facts.keys; });
    plans += int64_t(found.size());
    passingPlans += pass;
    if (swipes == 1) {
      oneSwipeShare = found.empty() ? 0 : double(pass) / double(found.size());
      r["oneSwipePlans"] = found.size();
    }
    // A plan that takes the keys may need one swipe more than the first that
    // passes; beyond that the search would only grow (the keys stay untaken).
    if (!passing.empty() && firstPassing == 0) firstPassing = swipes;
    if (takesTheKeys || counters.isCut || (firstPassing && swipes > firstPassing)) break;
  }

  std::sort(passing.begin(), passing.end(), [&](const Plan& a, const Plan& b) { return Shorter(a, b, facts.keys); });
  std::optional<Plan> walkthrough;
  double bestQuick = -1;
  int tried = 0, picked = 0;
  for (const Plan& p : passing) {
    if (tried++ >= kCandidates || picked >= kPicks) break;
    // Only as short as the first that replays, and taking as many keys.
    if (walkthrough &&
        (p.steps.size() != walkthrough->steps.size() || (p.keys >= facts.keys) != (walkthrough->keys >= facts.keys)))
      break;
    // Played afresh, as the game will play the file, with each proof seed,
    // cutting what the search saw.
    const Plan again = Replay(level, p);
    const bool agrees = std::all_of(std::begin(kProofSeeds), std::end(kProofSeeds), [&](uint64_t seed) {
      const Plan seeded = seed == kSearchSeed ? again : Replay(level, p, seed);
      return seeded.passed && SameCuts(seeded, p);
    });
    if (!agrees) continue;
    ++picked;
    const double quick = Robustness(level, again, kQuickRuns);
    if (quick > bestQuick) {
      bestQuick = quick;
      walkthrough = again;
    }
    if (quick >= 1) break;
  }

  r["passable"] = walkthrough.has_value();
  r["oneSwipeShare"] = std::round(oneSwipeShare * 1000) / 1000;
  r["robustness"] = walkthrough ? Robustness(level, *walkthrough, options.robustnessRuns) : 0.0;
  r["swipes"] = walkthrough ? int(walkthrough->steps.size()) : 0;
  r["keys"] = walkthrough ? walkthrough->keys : 0;
  r["passSeconds"] = walkthrough ? std::round(double(walkthrough->passFrame - 1) / kFramesPerSecond * 100) / 100 : 0.0;
  r["plans"] = plans;
  r["passingPlans"] = passingPlans;
  r["searchCut"] = counters.isCut.load();
  if (!facts.errors.empty()) r["errors"] = facts.errors;
  if (walkthrough) {
    // What `pincut --headless --level Kind/N --script FILE --seed 17 --frames
    // hashFrame --report` must print as its stateHash.
    const int64_t hashFrame = walkthrough->passFrame + kHashFramesAfterPass;
    r["hashFrame"] = hashFrame;
    r["stateHash"] = InCopy([&](int out) {
      auto sim = LevelSim::Start(level);
      if (!sim->level() || !sim->Play(walkthrough->Script())) return;
      sim->TickUntil(hashFrame);
      WriteAll(out, sim->StateHash());
    });
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    for (const Step& s : walkthrough->steps) steps.push_back({{"frame", s.frame}, {"ropes", s.ropes}});
    r["walkthrough"] = steps;
    if (!options.walkthroughDir.empty()) {
      const std::filesystem::path file = std::filesystem::path(options.walkthroughDir) /
                                         (std::string(LevelTypeName(level.kind))) /
                                         (std::to_string(level.number) + ".txt");
      std::error_code ec;
      std::filesystem::create_directories(file.parent_path(), ec);
      std::ofstream out(file, std::ios::trunc);
      out << WalkthroughText(level, *walkthrough);
      r["written"] = bool(out) ? file.string() : std::string("(could not write ") + file.string() + ")";
    }
  }
  r["seconds"] = std::round((Now() - started) * 10) / 10;
  return r;
}

}  // namespace pincut::levelcheck
