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
constexpr int kFramesPerSecond = 60;

class LevelSim {
 public:
  // Loads the game on `level`; `seed` seeds the random stream as --seed does
  // (none: the stream as a run without --seed has it). Empty when the scene or
  // the level cannot be had (the reason is in error()).
  static std::unique_ptr<LevelSim> Start(const LevelId& level, std::optional<uint64_t> seed = std::nullopt);
  ~LevelSim();

  void Tick();
  void TickUntil(int64_t frame);
  int64_t frame() const;
  Level* level() const;
  bool isPassed() const;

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
