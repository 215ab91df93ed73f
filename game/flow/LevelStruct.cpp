/*
 * Keeps the player's level record in Preferences and moves it on after a pass. The getters and
 * setters go straight to the store, so copies of the struct share one record and the setters can
 * be const; only a held level kind lives in memory. PassLevel sets the rhythm: three small levels
 * lead to a boss, and every third boss leads to a reward level, 13 levels in a full round.
 */
#include "game/flow/LevelStruct.h"

#include <climits>

#include "engine/core/Random.h"
#include "engine/core/SaturatingAdd.h"
#include "engine/prefs/Preferences.h"
#include "game/data/UserData.h"
#include "game/flow/Qt.h"
#include "game/store/StoreUI.h"
#include "game/ui/UIManager.h"

namespace pincut {
namespace {

int Read(const char* name) { return Preferences::GetInt(Qt::ToPrefs(name), 0); }
// A counter of the rhythm, 0 up to `max`.
int ReadCount(const char* name, int max) { return Preferences::GetChecked(Qt::ToPrefs(name), {0, max}); }
// A stored 0 (or nothing) reads as 1 for the template numbers and the total;
// anything else outside 1..max reads as the nearest of them.
int ReadAtLeastOne(const char* name, int max = INT_MAX) {
  const int v = Preferences::GetChecked(Qt::ToPrefs(name), {1, max, 0});
  return v == 0 ? 1 : v;
}
void Write(const char* name, int value) { Preferences::SetInt(Qt::ToPrefs(name), value); }

}  // namespace

// A held kind hides the stored one.
LevelType LevelStruct::NowLevelType() const {
  return heldLevelType ? *heldLevelType : LevelType(Read("NowLevelType"));
}
// While a kind is held the change stays in this copy, so a test run leaves the player's stored
// kind as it was.
void LevelStruct::NowLevelType(LevelType value) const {
  if (heldLevelType)
    heldLevelType = value;
  else
    Write("NowLevelType", int(value));
}
int LevelStruct::SmallId() const { return ReadAtLeastOne("SmallId", kSmallLevels); }
void LevelStruct::SmallId(int value) const { Write("SmallId", value); }
int LevelStruct::BossId() const { return ReadAtLeastOne("BossId", kBossLevels); }
void LevelStruct::BossId(int value) const { Write("BossId", value); }
int LevelStruct::RewardId() const { return ReadAtLeastOne("RewardId", kRewardLevels); }
void LevelStruct::RewardId(int value) const { Write("RewardId", value); }
int LevelStruct::SmallCount() const { return ReadCount("SmallCount", 2); }
void LevelStruct::SmallCount(int value) const { Write("SmallCount", value); }
int LevelStruct::BossCount() const { return ReadCount("BossCount", 2); }
void LevelStruct::BossCount(int value) const { Write("BossCount", value); }
int LevelStruct::RewardCount() const { return ReadCount("RewardCount", 2); }
void LevelStruct::RewardCount(int value) const { Write("RewardCount", value); }
// Also picks the level's place in the world: LevelSlot puts total n at x = 50n − 50, so the first
// level stands at 0.
int LevelStruct::TotalCount() const { return ReadAtLeastOne("TotalCount"); }
void LevelStruct::TotalCount(int value) const { Write("TotalCount", value); }

// Gives the part of the template path after "Level/", which LevelManager::LoadLevel puts in front.
std::string LevelStruct::LoadTragetLevel() const {
  switch (NowLevelType()) {
    case LevelType::Small:
      return "Small/" + std::to_string(SmallId());
    case LevelType::Boss:
      return "Boss/" + std::to_string(BossId());
    case LevelType::Reward:
      return "Reward/" + std::to_string(RewardId());
  }
  return "";
}

void LevelStruct::PassLevel() {
  // One commit: a kill part way through would leave a record no play makes.
  Preferences::Batch batch;
  switch (NowLevelType()) {
    case LevelType::Small: {
      // Set before the next id is chosen, so SmallId() + 1 cannot run past kSmallLevels. Passing
      // the last template turns on random picks, and nothing here turns them off again. The + 1 in
      // the range lets the last template be drawn; the same one may come up twice in a row.
      if (SmallId() >= kSmallLevels) UserData::IsRandomLevelForSmall(true);
      SmallId(UserData::IsRandomLevelForSmall() ? Random::Range(1, kSmallLevels + 1) : SmallId() + 1);
      // The count reaches 3 only on its way back to 0: never stored as such.
      const int smallCount = SmallCount() + 1;
      SmallCount(smallCount);
      // From a stored 2 the third pass gives 3, so the boss comes next and the count starts again
      // at 0.
      if (smallCount >= 3) {
        NowLevelType(LevelType::Boss);
        SmallCount(0);
      }
      break;
    }
    case LevelType::Boss: {
      // Within this method only a boss pass raises this number, and at the largest int it stays
      // put instead of wrapping.
      UserData::LevelTxtNum(AddSaturated(UserData::LevelTxtNum(), 1));
      if (BossId() >= kBossLevels) UserData::IsRandomLevelForBoss(true);
      BossId(UserData::IsRandomLevelForBoss() ? Random::Range(1, kBossLevels + 1) : BossId() + 1);
      const int bossCount = BossCount() + 1;
      BossCount(bossCount);
      // The first and second boss lead back to small levels; the third leads to the reward level.
      if (bossCount >= 3) {
        NowLevelType(LevelType::Reward);
        BossCount(0);
      } else {
        NowLevelType(LevelType::Small);
      }
      // Reads back the kind written just above, so reads inside the batch must see its pending
      // writes. Before a reward level the store is only flagged as needed; otherwise its button is
      // shown now.
      if (NowLevelType() == LevelType::Reward) {
        isNeedShowStore = true;
      } else if (UIManager::Instance && UIManager::Instance->storeUI) {
        UIManager::Instance->storeUI->SetState(StoreState::ShowStoreBtn);
      }
      break;
    }
    // The reward level closes the round. Both other counts are already 0 here, so the next round
    // starts with three small levels.
    case LevelType::Reward: {
      if (RewardId() >= kRewardLevels) UserData::IsRandomLevelForReward(true);
      RewardId(UserData::IsRandomLevelForReward() ? Random::Range(1, kRewardLevels + 1) : RewardId() + 1);
      NowLevelType(LevelType::Small);
      break;
    }
  }
  // Rises for every kind of level, moving the next one a slot further on.
  TotalCount(AddSaturated(TotalCount(), 1));
}

}  // namespace pincut
