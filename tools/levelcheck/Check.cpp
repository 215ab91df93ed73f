#include "tools/levelcheck/Check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "engine/assets/Resources.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/SimulationHash.h"
#include "tools/levelcheck/Decorative.h"
#include "tools/levelcheck/Events.h"
#include "tools/levelcheck/Fork.h"
#include "tools/levelcheck/Naive.h"
#include "tools/levelcheck/Placement.h"

namespace pincut::levelcheck {
namespace {

// A walkthrough must pass whatever the seed (a player's run seeds from the
// clock): the search's own, the play tests' and one more.
constexpr uint64_t kProofSeeds[] = {kSearchSeed, 11, 1};
// The game's state hash is compared a second after the pass (the slide to the
// next level, or the level-complete screen, is under way).
constexpr int kHashFramesAfterPass = 60;
// How many passing plans are scored, at most, for the one a player is surest
// to repeat: spread over every set of cuts the passing plans make and over
// their press times (the surest press is seldom the earliest that passes).
constexpr size_t kCandidates = 16;
// Each is scored by a quick robustness of kQuickRuns replays; the kPicks best
// by a full one.
constexpr int kQuickRuns = 8;
constexpr int kPicks = 3;
// Late starts: the whole walkthrough begun 1, 2, ... this many frames late
// (up to 0.2 s), each one replay. A line through a pile of pins can pass at
// every random jitter and still miss when all of it comes 8 frames late.
constexpr int kLateStarts = 12;
// A swipe of a perturbed replay lies up to this far to either side of the
// plan's (along the ropes it cuts) and comes up to kMostLate frames late; the
// first kCorners replays take the extremes.
constexpr float kShift = 0.3f;
constexpr int64_t kMostLate = 12;
constexpr int kCorners = 4;

// A shipped walkthrough may press from here on: the camera's slide to a
// level met in play lasts 0.8 s (48 frames), and a swipe held at its end is no
// cut. A reward level comes after a boss level's screen, with no slide. The
// search itself starts later, on its grid (kFirstPress).
constexpr int64_t kFirstShippedPress = 56;

// Nothing may happen with no input this long.
constexpr int kIdleSeconds = 5;

struct Facts {
  int pins = 0;
  int ropes = 0;
  int keys = 0;
  std::vector<std::pair<std::string, int>> pieces;
  std::vector<std::string> errors;
  std::vector<std::string> placement;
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
                                                   f["placement"] = PlacementErrors(*sim);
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
  f.placement = j.value("placement", std::vector<std::string>());
  if (!j.value("loaded", false)) f.errors.push_back("the level did not load");
  return f;
}

// Every key the level holds taken (they lie on the path of the solution a
// player should find), then fewest swipes, the earliest pass, the earliest
// presses: the order in which equally sure plans are preferred.
bool Before(const Plan& a, const Plan& b, int keysHeld) {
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

// Played afresh with each proof seed (`again` is its replay at the search's
// own), `plan` passes and cuts what `cuts` cut.
bool PassesAtEverySeed(const LevelId& level, const Plan& plan, const Plan& again, const Plan& cuts) {
  return std::all_of(std::begin(kProofSeeds), std::end(kProofSeeds), [&](uint64_t seed) {
    const Plan seeded = seed == kSearchSeed ? again : Replay(level, plan, seed);
    return seeded.passed && SameCuts(seeded, cuts);
  });
}

// The cut sets of every step: plans alike but for their timing share it.
std::vector<RopeSet> CutsOf(const Plan& p) {
  std::vector<RopeSet> out;
  for (const Step& s : p.steps) out.push_back(s.ropes);
  return out;
}

// The swipe lines of a walkthrough file, comments left out; empty when there is none.
std::string SwipesOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string out, line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') out += line + "\n";
  return out;
}

std::string ContentKeyLine(const LevelId& level) {
  // The level file as it lies under the content root, byte for byte: the
  // content generator keeps this walkthrough only while it writes the same file.
  const std::string file = "Level/" + level.path() + ".json";
  std::ifstream in(Resources::FilePath("Level/" + level.path(), ".json"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  char key[17];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(HashText(kHashStart, bytes)));
  return "# Keyed to " + file + " (FNV-1a 64 of the file): " + key + "\n";
}

// False for a walkthrough this checker wrote for another version of the
// level file (or before walkthroughs were keyed); true for any other file.
bool KeyedToThisLevel(const std::filesystem::path& file, const LevelId& level) {
  std::ifstream in(file);
  bool ours = false, keyed = false;
  const std::string key = ContentKeyLine(level);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("# Written by tools/levelcheck", 0) == 0) ours = true;
    if (line + "\n" == key) keyed = true;
  }
  return !ours || keyed;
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

std::vector<const Plan*> SpreadCandidates(const std::vector<Plan>& passing, int keysHeld, size_t count) {
  if (passing.empty()) return {};
  std::vector<std::vector<size_t>> groups;
  std::map<std::vector<RopeSet>, size_t> groupOf;
  for (size_t i = 0; i < passing.size(); ++i) {
    if ((passing[i].keys >= keysHeld) != (passing.front().keys >= keysHeld)) continue;
    auto [at, isNew] = groupOf.emplace(CutsOf(passing[i]), groups.size());
    if (isNew) groups.emplace_back();
    groups[at->second].push_back(i);
  }
  std::vector<size_t> picked;
  size_t left = count;
  for (size_t g = 0; g < groups.size() && left > 0; ++g) {
    const std::vector<size_t>& members = groups[g];
    const size_t share = std::min(members.size(), std::max<size_t>(1, left / (groups.size() - g)));
    for (size_t k = 0; k < share; ++k)
      picked.push_back(members[share == 1 ? 0 : k * (members.size() - 1) / (share - 1)]);
    left -= share;
  }
  std::sort(picked.begin(), picked.end());
  picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
  std::vector<const Plan*> out;
  for (size_t i : picked) out.push_back(&passing[i]);
  return out;
}

std::string WalkthroughText(const LevelId& level, const Plan& plan) {
  std::string out = "# Passes Level/" + level.path() + " from a fresh store: pincut --level " + level.path() +
                    " --script assets/scripts/" + level.path() + ".txt\n";
  out += "# Written by tools/levelcheck (the surest passing plan it found); ropes by their order in the level:";
  for (const Step& s : plan.steps) {
    out += " [";
    for (size_t i = 0; i < s.ropes.size(); ++i) out += (i ? " " : "") + std::to_string(s.ropes[i] + 1);
    out += "]";
  }
  out += "\n" + ContentKeyLine(level);
  out += "# FRAME swipe X1 Y1 X2 Y2 FRAMES (world units on the level's plane)\n";
  return out + plan.Script();
}

std::optional<Plan> ReadWalkthrough(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  const ScriptParseResult parsed = ScriptedInput::LoadFile(file.string());
  if (!parsed.ok() || parsed.script.events.empty()) return std::nullopt;
  Plan plan;
  for (const ScriptEvent& e : parsed.script.events) {
    if (e.action != ScriptAction::Swipe) return std::nullopt;
    plan.steps.push_back({e.frame, AsPlayed({vec2(e.from), vec2(e.to)}), {}, e.frames});
  }
  return plan;
}

Written WriteWalkthrough(const std::filesystem::path& file, const LevelId& level, const Plan& plan) {
  // The same swipes: the file stays as it is, comments and all, unless it is
  // one of ours keyed to another version of the level.
  if (SwipesOf(file) == plan.Script() && KeyedToThisLevel(file, level)) return Written::kUnchanged;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::trunc);
  out << WalkthroughText(level, plan);
  out.close();
  return out ? Written::kWritten : Written::kFailed;
}

std::vector<Plan> Perturbations(const LevelId& level, const Plan& plan, int runs) {
  std::vector<Plan> out;
  Lcg random{uint64_t(int(level.kind)) * 1000003u + uint64_t(level.number)};
  for (int run = 0; run < runs; ++run) {
    Plan moved = plan;
    int64_t earliest = 0;
    for (Step& s : moved.steps) {
      const vec2 d = s.swipe.to - s.swipe.from;
      const float len = glm::length(d);
      const vec2 across = len > 0 ? vec2(-d.y, d.x) / len : vec2(0, 1);
      // The first runs are the corners: a full 0.3 to either side, on time
      // and all 12 frames late (a stroke 0.3 off is the player the floor is
      // for); the rest are drawn evenly in between.
      const bool corner = run < kCorners;
      const float shift = corner ? (run % 2 ? -kShift : kShift) : float(random.Next() * 2 * kShift - kShift);
      const int64_t delay = corner ? (run / 2 ? kMostLate : 0) : int64_t(random.Next() * (kMostLate + 0.999));
      s.swipe = AsPlayed({s.swipe.from + across * shift, s.swipe.to + across * shift});
      s.frame += delay;
      // A player's second swipe never comes before the first has ended.
      s.frame = std::max(s.frame, earliest);
      earliest = s.frame + s.frames + 24 + 1;
    }
    out.push_back(std::move(moved));
  }
  for (int late = 1; late <= kLateStarts; ++late) {
    Plan moved = plan;
    for (Step& s : moved.steps) s.frame += late;
    out.push_back(std::move(moved));
  }
  return out;
}

double Robustness(const LevelId& level, const Plan& plan, int runs) {
  if (runs <= 0 || plan.steps.empty()) return 0;
  const std::vector<Plan> all = Perturbations(level, plan, runs);
  int passed = 0;
  for (const Plan& moved : all)
    if (Replay(level, moved).passed) ++passed;
  return double(passed) / double(all.size());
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

  r["placementErrors"] = facts.placement;

  const Plan alone = PlayAlone(level);
  r["selfPass"] = alone.passed;
  // What happens with nobody touching it in the first seconds; only what the
  // idea names may.
  const std::set<std::string> allowed = IdleAllowance(options.idea);
  nlohmann::ordered_json idle = nlohmann::ordered_json::array(), idleAllowed = nlohmann::ordered_json::array();
  for (const Happening& h : IdleHappenings(level, 1 + kIdleSeconds * kFramesPerSecond))
    (allowed.count(h.what) ? idleAllowed : idle).push_back({{"frame", h.frame}, {"what", h.what}, {"piece", h.piece}});
  r["idleEvents"] = idle;
  if (!idleAllowed.empty()) r["idleAllowed"] = idleAllowed;

  const NaivePlays naive = PlayNaive(level);
  r["naive"] = {{"line", naive.line.passed}, {"topDown", naive.topDown.passed}};

  SearchLimits limits;
  limits.maxPlans = options.maxPlans;
  limits.deadline = options.maxSeconds > 0 ? started + options.maxSeconds : 0;
  std::vector<Plan> passing;
  int64_t plans = 0, passingPlans = 0;
  double oneSwipeShare = 0;
  int firstPassing = 0;
  for (int swipes = 1; options.isSearching && swipes <= options.maxSwipes && facts.errors.empty(); ++swipes) {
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

  std::sort(passing.begin(), passing.end(), [&](const Plan& a, const Plan& b) { return Before(a, b, facts.keys); });
  // The walkthrough: of the candidates that replay, the surest, ties to the
  // one first in Before's order. Candidates are scored in that order, so the
  // first that is sure in every full replay is the answer.
  struct Scored {
    Plan plan;
    double quick = 0;
    std::optional<double> full;
  };
  std::vector<Scored> scored;
  std::optional<size_t> chosen;
  const std::vector<const Plan*> candidates = SpreadCandidates(passing, facts.keys, kCandidates);
  for (const Plan* p : candidates) {
    // Played afresh, as the game will play the file, with each proof seed,
    // cutting what the search saw.
    const Plan again = Replay(level, *p);
    if (!PassesAtEverySeed(level, *p, again, *p)) continue;
    scored.push_back({again, Robustness(level, again, kQuickRuns), std::nullopt});
    if (scored.back().quick < 1) continue;
    scored.back().full = Robustness(level, again, options.robustnessRuns);
    if (*scored.back().full >= 1) {
      chosen = scored.size() - 1;
      break;
    }
  }
  if (!chosen && !scored.empty()) {
    std::vector<size_t> order(scored.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return scored[a].quick > scored[b].quick; });
    for (size_t k = 0; k < order.size() && k < size_t(kPicks); ++k) {
      Scored& c = scored[order[k]];
      if (!c.full) c.full = Robustness(level, c.plan, options.robustnessRuns);
      if (!chosen || *c.full > *scored[*chosen].full || (*c.full == *scored[*chosen].full && order[k] < *chosen))
        chosen = order[k];
    }
  }
  std::optional<Plan> walkthrough;
  double robustness = 0;
  if (chosen) {
    walkthrough = scored[*chosen].plan;
    robustness = *scored[*chosen].full;
  }

  // The walkthrough shipped now stays when it is as sure as the plan found
  // (an author's line, or one the checker wrote before): no churn for
  // nothing. It also stands for a level whose passing line lies off the
  // search's grid (a reward level whose first cut comes sooner than 1 s).
  auto fileIn = [&](const std::string& dir) {
    return dir.empty()
               ? std::filesystem::path()
               : std::filesystem::path(dir) / LevelTypeName(level.kind) / (std::to_string(level.number) + ".txt");
  };
  const std::filesystem::path file = fileIn(options.walkthroughDir), shippedFile = fileIn(options.shippedDir);
  bool isKept = false;
  if (facts.errors.empty() && !shippedFile.empty()) {
    if (const std::optional<Plan> shipped = ReadWalkthrough(shippedFile)) {
      const Plan again = Replay(level, *shipped);
      const bool slides = level.kind != LevelType::Reward;
      const bool agrees = again.passed && IsClean(again) &&
                          (!slides || again.steps.front().frame >= kFirstShippedPress) &&
                          (!walkthrough || again.keys >= facts.keys || walkthrough->keys < facts.keys) &&
                          PassesAtEverySeed(level, *shipped, again, again);
      const double sure = agrees ? Robustness(level, again, options.robustnessRuns) : 0;
      if (agrees && (!walkthrough || sure >= robustness)) {
        walkthrough = again;
        robustness = sure;
        isKept = true;
      }
    }
  }
  r["shippedKept"] = isKept;

  r["passable"] = walkthrough.has_value();
  r["oneSwipeShare"] = std::round(oneSwipeShare * 1000) / 1000;
  r["robustness"] = std::round(robustness * 1000) / 1000;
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
    if (isKept && file == shippedFile && KeyedToThisLevel(file, level)) {
      r["written"] = file.string() + " (kept: as sure as any plan found)";
    } else if (!file.empty()) {
      switch (WriteWalkthrough(file, level, *walkthrough)) {
        case Written::kWritten:
          r["written"] = file.string();
          break;
        case Written::kUnchanged:
          r["written"] = file.string() + " (unchanged)";
          break;
        case Written::kFailed:
          r["written"] = "(could not write " + file.string() + ")";
          break;
      }
    }
  }
  if (walkthrough) {
    // A correct play passes before the centre restart comes up (3 s after the last rope).
    const PlanWatch watch = WatchPlan(level, *walkthrough);
    r["passAfterLastCut"] =
        watch.passed ? std::round(double(watch.passFrame - watch.lastRelease) / kFramesPerSecond * 100) / 100 : -1.0;
    r["resetBeforePass"] = !watch.passed || watch.resetFrame >= 0;
    if (watch.resetFrame >= 0) r["resetFrame"] = watch.resetFrame;
    r["decorative"] = DecorativePieces(level, *walkthrough, SideGoals(options.idea));
  }
  r["seconds"] = std::round((Now() - started) * 10) / 10;
  return r;
}

}  // namespace pincut::levelcheck
