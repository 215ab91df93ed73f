#pragma once
#include <optional>
#include <string>

#include "game/flow/LevelType.h"

namespace pincut {

// Where the player stands in the endless sequence of levels. Every counter lives
// in the preferences store and is read and written through on each access, so
// any copy of the record sees the same counters; only isNeedShowStore belongs to
// the copy that holds it.
struct LevelStruct {
  static constexpr int kSmallLevels = 100;
  static constexpr int kBossLevels = 27;
  static constexpr int kRewardLevels = 10;

  bool isNeedShowStore = false;
  // The kind of a test level (--level): held by this copy instead of the store,
  // so that trying a level never moves the player's own save to that kind. Set,
  // it takes the reads and writes of NowLevelType.
  mutable std::optional<LevelType> heldLevelType;

  LevelType NowLevelType() const;
  void NowLevelType(LevelType value) const;
  int SmallId() const;
  void SmallId(int value) const;
  int BossId() const;
  void BossId(int value) const;
  int RewardId() const;
  void RewardId(int value) const;
  int SmallCount() const;
  void SmallCount(int value) const;
  int BossCount() const;
  void BossCount(int value) const;
  int RewardCount() const;
  void RewardCount(int value) const;
  int TotalCount() const;
  void TotalCount(int value) const;

  // "Small/1", "Boss/27", ...; empty when the stored kind is none of the three.
  std::string LoadTragetLevel() const;
  // Advances past the current level.
  void PassLevel();
};

}  // namespace pincut
