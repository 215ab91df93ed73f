#pragma once
// What happens in a level frame by frame, as a player would notice it: a
// blast, a pickup, a trigger, a pin that moves. Watched with no input, it
// tells a level that plays itself; watched along a passing plan, whether the
// centre restart comes up before the pass.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "tools/levelcheck/LevelSim.h"
#include "tools/levelcheck/Plan.h"

namespace pincut {
class RigidBody;
class SceneObject;
class TNT;
class ChestKey;
class LuckyBox;
class Bowling;
class Rope3D;
}  // namespace pincut

namespace pincut::levelcheck {

// The kinds of happening, as an idea names them to allow them ("[idle: blast, pin]").
inline constexpr const char* kHappeningKinds[] = {"blast", "key", "luckybox", "coin", "trigger", "pin"};

struct Happening {
  int64_t frame = 0;
  std::string what;   // one of kHappeningKinds
  std::string piece;  // the object it happened to
};

class EventWatch {
 public:
  // Remembers the level as it stands now.
  explicit EventWatch(const LevelSim& sim);
  // What happened since the last call (or since the watch began), each thing once.
  std::vector<Happening> Poll(const LevelSim& sim);

 private:
  struct Watched {
    Ref<SceneObject> object;
    std::string name;
    bool was = false;  // blasted, taken, kinematic, open
    vec3 at{0};
  };
  std::vector<Watched> tnts_, keys_, boxes_, frozen_, circles_, pins_;
  int coins_ = 0;
  std::set<std::string> told_;
};

// Moved by more than this (units) a pin counts as moved; a pin standing on
// its table shifts by far less as it settles.
constexpr float kPinMoved = 0.15f;

// Every happening of `level` played with no input until `frames`.
std::vector<Happening> IdleHappenings(const LevelId& level, int64_t frames);

// The kinds an idea allows to happen with no input: its "[idle: KIND, ...]" marker.
std::set<std::string> IdleAllowance(const std::string& idea);

struct PlanWatch {
  bool passed = false;
  int64_t passFrame = 0;
  int64_t lastRelease = 0;
  // The first frame the centre restart showed, or began to pop in, before the pass; -1: never.
  int64_t resetFrame = -1;
};

// `plan` played from a fresh start, the centre restart watched every frame.
PlanWatch WatchPlan(const LevelId& level, const Plan& plan);

}  // namespace pincut::levelcheck
