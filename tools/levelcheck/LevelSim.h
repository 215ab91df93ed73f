#pragma once
// One level played headless in this process as `pincut --headless --level
// Kind/N` plays it from a fresh store: the shipped game scene, frames of
// exactly 1/60 s, swipes fed through the scripted input like a walkthrough's.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/LevelType.h"
#include "tools/levelcheck/SwipeAim.h"

namespace pincut {
class Scene;
class Level;
}  // namespace pincut

namespace pincut::levelcheck {

struct LevelId {
  LevelType kind = LevelType::Small;
  int number = 1;
  std::string path() const;  // "Small/3"
  static std::optional<LevelId> Parse(const std::string& text);
  bool operator<(const LevelId& o) const {
    return std::make_pair(int(kind), number) < std::make_pair(int(o.kind), o.number);
  }
};

constexpr float kFrameSeconds = 1.0f / 60;
// The seed the search plays with (the program's tests run it with --seed 17).
constexpr uint64_t kSearchSeed = 17;
constexpr int kFramesPerSecond = 60;

class LevelSim {
 public:
  // Loads the game on `level` with the random stream seeded as --seed does.
  // When the scene or the level cannot be had, level() is null and the
  // reason is in Errors().
  static std::unique_ptr<LevelSim> Start(const LevelId& level, uint64_t seed = kSearchSeed);
  ~LevelSim();

  void Tick();
  void TickUntil(int64_t frame);
  int64_t frame() const;
  Level* level() const;
  bool isPassed() const;
  // The pass a walkthrough is after. On a reward level the game ends the
  // level after its second try whatever fell, and pays for the pins down at
  // that moment: there it takes every pin down, the second try played.
  bool isWon() const;
  // Keys the level has collected so far (credited at the pass).
  int keys() const;
  // Keys the level holds.
  int keysHeld() const;

  // Plays `script` (walkthrough text) from now on; its frames are scene frames.
  bool Play(const std::string& script, std::string* error = nullptr);

  // Every rope item of the level in template order, as its cut test sees it now.
  std::vector<RopeShape> Ropes() const;
  // The stroke each rope item tested on its last release, in the plane.
  std::vector<Segment> LastStrokes() const;
  // The live ropes the stroke of the release just played crossed, by each
  // rope's own test (call it right after the release frame).
  RopeSet CutByLastStrokes() const;
  // No body of the level moves (ropes still hanging may sway: they are slow to rest).
  bool IsSettled() const;

  // The program's --report stateHash of this moment.
  std::string StateHash() const;

  int pins() const;
  // Each piece kind of the level's items and how many there are.
  std::vector<std::pair<std::string, int>> Pieces() const;
  // What went to the engine's error channel so far.
  std::vector<std::string> Errors() const;

 private:
  LevelSim();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pincut::levelcheck
