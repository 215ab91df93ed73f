#pragma once
// The search over cut plans of one level: for one, two, ... swipes, every set
// of ropes one stroke can cut, on a grid of press times and at the moment the
// pieces settle after the swipe before, each plan played to its end.
#include <atomic>
#include <cstdint>
#include <vector>

#include "tools/levelcheck/LevelSim.h"
#include "tools/levelcheck/Plan.h"

namespace pincut::levelcheck {

// A pass counts within this much play.
constexpr int kPlaySeconds = 15;
// The first press a plan may make: a second after the level loaded in frame
// 1. Met in play, a level comes with the camera's 0.8 s slide to it, and a
// swipe still held when the slide ends is no cut.
constexpr int64_t kFirstPress = 1 + kFramesPerSecond;

struct SearchLimits {
  int64_t maxPlans = 20000;  // over all depths of one level
  double deadline = 0;       // steady-clock seconds; 0: none
};

// Shared by every copy of one level's search: what the terminal shows and
// where the budget stands. Only in memory the copies share (SharedCounters):
// a copy's own count would die with it.
struct SearchCounters {
  std::atomic<int64_t> plans{0};
  std::atomic<bool> isCut{false};  // the budget ended the search early
};

// `count` SearchCounters in memory mapped shared, so that forked copies count
// into the same place.
class SharedCounters {
 public:
  explicit SharedCounters(size_t count);
  ~SharedCounters();
  SharedCounters(const SharedCounters&) = delete;
  SharedCounters& operator=(const SharedCounters&) = delete;
  bool ok() const { return counters_ != nullptr; }
  SearchCounters& operator[](size_t i) { return counters_[i]; }

 private:
  SearchCounters* counters_ = nullptr;
  size_t count_ = 0;
};

// Frame of the last frame in which a pass still counts.
int64_t EndFrame();

// Plays `level` with no input for the whole play time.
Plan PlayAlone(const LevelId& level);

// Every plan of exactly `swipes` swipes (fewer where the level passes before
// the next one is due). The grid of the first press is finer for fewer swipes.
std::vector<Plan> SearchPlans(const LevelId& level, int swipes, const SearchLimits& limits, SearchCounters& counters);

// Plays `plan`'s script from a fresh start (as `pincut --level --script`
// would) and reports what happened; `seed` as in LevelSim::Start.
Plan Replay(const LevelId& level, const Plan& plan, uint64_t seed = kSearchSeed);

// Monotonic seconds.
double Now();

}  // namespace pincut::levelcheck
