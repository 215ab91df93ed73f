/*
 * Plays a level in two thoughtless ways, each from a fresh start in its own forked copy: one long
 * horizontal stroke across as many ropes as it can reach, and the live ropes cut one by one from
 * the highest down. Each copy builds its plan swipe by swipe, plays on to the pass or the end of
 * the play time, and returns the plan encoded as text.
 */
#include "tools/levelcheck/Naive.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "tools/levelcheck/Fork.h"
#include "tools/levelcheck/Search.h"

namespace pincut::levelcheck {
namespace {

// Heights tried for the long line, this far apart.
constexpr float kLineStep = 0.05f;

// A rope with no elements gives minus infinity and sorts last.
float Top(const RopeShape& r) {
  float top = -std::numeric_limits<float>::infinity();
  for (const Segment& e : r.elements) top = std::max({top, e.from.y, e.to.y});
  return top;
}

// Plays on from the last release to the pass or the end of the play time.
Plan Finish(LevelSim& sim, Plan plan) {
  while (!sim.isWon() && sim.frame() < EndFrame()) sim.Tick();
  plan.passed = sim.isWon();
  plan.passFrame = plan.passed ? sim.frame() : 0;
  plan.keys = sim.keys();
  return plan;
}

// Presses `swipe` on the next frame and plays to its release.
void Press(LevelSim& sim, Plan& plan, const Segment& swipe) {
  // The press lies one frame ahead, so callers stop at the frame before the one they want.
  Step step{sim.frame() + 1, AsPlayed(swipe), {}};
  if (!sim.Play(SwipeLine(step))) return;
  sim.TickUntil(step.frame + step.frames);
  step.ropes = sim.CutByLastStrokes();
  plan.steps.push_back(step);
}

Plan Decoded(const std::string& text) {
  Plan p;
  Plan::Decode(text, p);
  return p;
}

}  // namespace

std::optional<Segment> LongLine(const std::vector<RopeShape>& ropes) {
  float lo = std::numeric_limits<float>::infinity(), hi = -lo, left = lo, right = -lo;
  for (const RopeShape& r : ropes) {
    if (!r.isLive) continue;
    for (const Segment& e : r.elements) {
      lo = std::min({lo, e.from.y, e.to.y});
      hi = std::max({hi, e.from.y, e.to.y});
      left = std::min({left, e.from.x, e.to.x});
      right = std::max({right, e.from.x, e.to.x});
    }
  }
  // With no live rope elements lo is still infinity and hi minus infinity.
  if (!(lo <= hi)) return std::nullopt;
  auto at = [&](float y) { return Segment{vec2(left - 1, y), vec2(right + 1, y)}; };
  // The widest band of heights that crosses the most ropes; its middle.
  size_t best = 0, run = 0;
  float bandFrom = lo, bandTo = lo, runFrom = lo;
  // The half step keeps rounding in the sum from dropping the top height.
  for (float y = lo; y <= hi + kLineStep / 2; y += kLineStep) {
    const size_t n = Crossed(at(y), ropes).size();
    if (n != run) runFrom = y;
    run = n;
    // Counts of 1, 2, 2, 2, 1 at heights 0 to 0.2 give the band 0.05 to 0.15 and a line at 0.1; on
    // a tie the wider band wins.
    if (n > best || (n == best && y - runFrom > bandTo - bandFrom)) {
      best = n;
      bandFrom = runFrom;
      bandTo = y;
    }
  }
  if (best == 0) return std::nullopt;
  return at((bandFrom + bandTo) / 2);
}

NaivePlays PlayNaive(const LevelId& level) {
  NaivePlays out;
  out.line = Decoded(InCopy([&](int fd) {
    auto sim = LevelSim::Start(level);
    if (!sim->level()) return;
    sim->TickUntil(kNaivePress - 1);
    Plan plan;
    if (const std::optional<Segment> line = LongLine(sim->Ropes())) Press(*sim, plan, *line);
    WriteAll(fd, Finish(*sim, plan).Encode());
  }));
  out.topDown = Decoded(InCopy([&](int fd) {
    auto sim = LevelSim::Start(level);
    if (!sim->level()) return;
    const std::vector<RopeShape> first = sim->Ropes();
    std::vector<int> order;
    for (int i = 0; i < int(first.size()); ++i)
      if (first[size_t(i)].isLive) order.push_back(i);
    // Equal tops keep template order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return Top(first[size_t(a)]) > Top(first[size_t(b)]); });
    Plan plan;
    int64_t press = kNaivePress;
    for (int i : order) {
      sim->TickUntil(press - 1);
      if (sim->isWon()) break;
      const std::vector<RopeShape> now = sim->Ropes();
      // Moved on before the skip below, so each rope keeps its own slot even when an earlier one
      // is already cut.
      press += kNaiveGap;
      if (!now[size_t(i)].isLive || now[size_t(i)].id != first[size_t(i)].id) continue;
      // Across that rope alone where one stroke can; else straight across its middle.
      const std::map<RopeSet, Aim> aims = AimsFor(now, {i});
      const auto alone = aims.find({i});
      if (alone != aims.end()) {
        Press(*sim, plan, alone->second.swipe);
      } else {
        const std::vector<Segment>& e = now[size_t(i)].elements;
        if (e.empty()) continue;
        // The start of the middle element, the third of five, with the stroke reaching 0.8 to
        // either side.
        const vec2 mid = e[e.size() / 2].from;
        Press(*sim, plan, {mid - vec2(0.8f, 0), mid + vec2(0.8f, 0)});
      }
    }
    WriteAll(fd, Finish(*sim, plan).Encode());
  }));
  return out;
}

}  // namespace pincut::levelcheck
