#include "tools/levelcheck/Search.h"

#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <new>
#include <set>
#include <sstream>

#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "tools/levelcheck/Fork.h"

namespace pincut::levelcheck {

SharedCounters::SharedCounters(size_t count) : count_(std::max<size_t>(count, 1)) {
  void* memory =
      mmap(nullptr, sizeof(SearchCounters) * count_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return;
  counters_ = static_cast<SearchCounters*>(memory);
  for (size_t i = 0; i < count_; ++i) new (&counters_[i]) SearchCounters();
}

SharedCounters::~SharedCounters() {
  if (counters_) munmap(counters_, sizeof(SearchCounters) * count_);
}

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The level loads in frame 1; its play time starts there.
int64_t EndFrame() { return 1 + int64_t(kPlaySeconds) * kFramesPerSecond; }

namespace {

// Press times after a swipe, from its press: every 0.25 s from a quick
// follow-up to a long wait (a reward rope comes back 3 s after its cut; a
// swing comes back in its own time).
constexpr int kFollowUps[] = {30, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180, 195, 210, 240};
// The ropes' cool-down after a release is 0.39 s: a press sooner is not a cut.
constexpr int kMinGap = 30;
// The last press the search tries.
constexpr int64_t kLastPress = 12 * kFramesPerSecond;

struct Context {
  const LevelId& level;
  const SearchLimits& limits;
  SearchCounters& counters;
  bool mayStopEarly = true;
};

bool OverBudget(const Context& c) {
  if (c.counters.plans.load() >= c.limits.maxPlans || (c.limits.deadline > 0 && Now() > c.limits.deadline)) {
    c.counters.isCut = true;
    return true;
  }
  return false;
}

std::string EncodeShapes(const std::vector<RopeShape>& ropes) {
  std::ostringstream out;
  out.precision(9);
  for (const RopeShape& r : ropes) {
    out << r.isLive << ' ' << r.id << ' ' << r.elements.size();
    for (const Segment& e : r.elements) out << ' ' << e.from.x << ' ' << e.from.y << ' ' << e.to.x << ' ' << e.to.y;
    out << '\n';
  }
  return out.str();
}

std::vector<RopeShape> DecodeShapes(const std::string& text) {
  std::vector<RopeShape> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    RopeShape r;
    size_t n = 0;
    l >> r.isLive >> r.id >> n;
    for (size_t i = 0; i < n && l; ++i) {
      Segment e;
      l >> e.from.x >> e.from.y >> e.to.x >> e.to.y;
      r.elements.push_back(e);
    }
    out.push_back(std::move(r));
  }
  return out;
}

// The ropes as they will hang at a release `ahead` frames from now, had
// nobody touched them: the copy plays on and tells.
std::vector<RopeShape> RopesAhead(LevelSim& sim, int ahead) {
  const int64_t at = sim.frame() + ahead;
  return DecodeShapes(InCopy([&](int out) {
    sim.TickUntil(at);
    WriteAll(out, EncodeShapes(sim.Ropes()));
  }));
}

// Whether the level can still change with nobody touching it: balls thrown on
// a timer and the reward rope's second try come later.
bool MayRestEarly(const LevelSim& sim) {
  Level* l = sim.level();
  if (!l || l->throwData.isThrowBall) return false;
  GameManager* gm = GameManager::Instance;
  return !(gm && gm->nowLevelData.NowLevelType() == LevelType::Reward);
}

// Plays on to the end of the play time (or until the pieces rest for good)
// and reports the plan.
void RunOut(LevelSim& sim, Plan plan, const Context& c, int out) {
  const bool mayRest = c.mayStopEarly && MayRestEarly(sim);
  const int64_t lastRelease = plan.steps.empty() ? 1 : plan.steps.back().frame + kSwipeFrames;
  int still = 0;
  while (!sim.isPassed() && sim.frame() < EndFrame()) {
    sim.Tick();
    // A cut rope tears 0.2 s after its release; then the pieces get a second
    // to start moving before stillness means the plan is over.
    if (mayRest && sim.frame() > lastRelease + kFramesPerSecond) {
      still = sim.IsSettled() ? still + 1 : 0;
      if (still >= 90) break;
    }
  }
  plan.passed = sim.isWon();
  plan.passFrame = plan.passed ? sim.frame() : 0;
  plan.keys = sim.keys();
  c.counters.plans++;
  WriteAll(out, plan.Encode());
}

void Branch(LevelSim& sim, const Plan& plan, const std::vector<uint64_t>& cutIds, int swipesLeft, const Context& c,
            int out);

// After a swipe: the next one on the follow-up grid and once the pieces have
// settled; the plan as it stands when there is nothing left to cut.
void FollowUp(LevelSim& sim, const Plan& plan, const std::vector<uint64_t>& cutIds, int swipesLeft, const Context& c,
              int out) {
  const int64_t press = plan.steps.back().frame;
  const int64_t release = press + kSwipeFrames;
  const int64_t last = std::min<int64_t>(press + kFollowUps[std::size(kFollowUps) - 1], kLastPress);
  bool settled = false;
  int branched = 0;
  while (sim.frame() + 1 <= last) {
    if (sim.isPassed()) break;
    const int64_t next = sim.frame() + 1;
    bool due = std::find(std::begin(kFollowUps), std::end(kFollowUps), next - press) != std::end(kFollowUps);
    if (!due && !settled && next >= release + kMinGap && next - press >= kMinGap && sim.IsSettled()) {
      settled = true;
      due = true;
    }
    if (due && !OverBudget(c)) {
      Branch(sim, plan, cutIds, swipesLeft, c, out);
      ++branched;
    }
    sim.Tick();
  }
  if (!branched || sim.isPassed()) RunOut(sim, plan, c, out);
}

// Every stroke that can be pressed on the next frame, each played in its own
// copy of the game from here.
void Branch(LevelSim& sim, const Plan& plan, const std::vector<uint64_t>& cutIds, int swipesLeft, const Context& c,
            int out) {
  const int64_t press = sim.frame() + 1;
  const std::vector<RopeShape> ahead = RopesAhead(sim, 1 + kSwipeFrames);
  RopeSet wanted;
  for (int i = 0; i < int(ahead.size()); ++i)
    if (ahead[i].isLive && std::find(cutIds.begin(), cutIds.end(), ahead[i].id) == cutIds.end()) wanted.push_back(i);
  if (wanted.empty()) return;
  for (const auto& [ropes, aim] : AimsFor(ahead, wanted)) {
    if (OverBudget(c)) return;
    const std::string got = InCopy([&](int childOut) {
      Step step{press, AsPlayed(aim.swipe), {}};
      if (!sim.Play(SwipeLine(step))) return;
      sim.TickUntil(press + kSwipeFrames);
      // What the ropes' own test cut on this release, from the strokes they took.
      step.ropes = sim.CutByLastStrokes();
      std::vector<uint64_t> cut = cutIds;
      const std::vector<RopeShape> now = sim.Ropes();
      for (int i : step.ropes) cut.push_back(now[size_t(i)].id);
      Plan next = plan;
      next.steps.push_back(step);
      if (swipesLeft <= 1)
        RunOut(sim, next, c, childOut);
      else
        FollowUp(sim, next, cut, swipesLeft - 1, c, childOut);
    });
    WriteAll(out, got);
  }
}

std::vector<Plan> Decode(const std::string& text) {
  std::vector<Plan> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    Plan p;
    if (Plan::Decode(line, p)) out.push_back(std::move(p));
  }
  return out;
}

}  // namespace

Plan PlayAlone(const LevelId& level) {
  SearchLimits limits;
  SharedCounters counters(1);
  Context c{level, limits, counters[0], false};
  const std::vector<Plan> got = Decode(InCopy([&](int out) {
    auto sim = LevelSim::Start(level);
    if (!sim->level()) return;
    RunOut(*sim, Plan(), c, out);
  }));
  return got.empty() ? Plan() : got.front();
}

std::vector<Plan> SearchPlans(const LevelId& level, int swipes, const SearchLimits& limits, SearchCounters& counters) {
  Context c{level, limits, counters};
  // Presses of the first swipe: every 0.25 s from 1 s to 6 s for one swipe,
  // coarser as the plans branch more. Not sooner: met in play, a level comes
  // with the camera's 0.8 s slide to it, and a swipe still held when the
  // slide ends is no cut.
  const int step = swipes <= 1 ? 15 : swipes == 2 ? 30 : 60;
  return Decode(InCopy([&](int out) {
    auto sim = LevelSim::Start(level);
    if (!sim->level()) return;
    for (int64_t press = kFirstPress; press <= 6 * kFramesPerSecond; press += step) {
      if (OverBudget(c)) break;
      sim->TickUntil(press - 1);
      if (sim->isPassed()) break;
      Branch(*sim, Plan(), {}, swipes, c, out);
    }
  }));
}

Plan Replay(const LevelId& level, const Plan& plan, uint64_t seed) {
  const std::vector<Plan> got = Decode(InCopy([&](int out) {
    auto sim = LevelSim::Start(level, seed);
    if (!sim->level() || !sim->Play(plan.Script())) return;
    Plan played = plan;
    for (Step& s : played.steps) s.ropes.clear();
    while (!sim->isPassed() && sim->frame() < EndFrame()) {
      sim->Tick();
      // The ropes each release cut, by their own test, as the plan claims.
      for (Step& s : played.steps) {
        if (sim->frame() != s.frame + s.frames) continue;
        s.ropes = sim->CutByLastStrokes();
      }
    }
    played.passed = sim->isWon();
    played.passFrame = played.passed ? sim->frame() : 0;
    played.keys = sim->keys();
    WriteAll(out, played.Encode());
  }));
  return got.empty() ? Plan() : got.front();
}

}  // namespace pincut::levelcheck
