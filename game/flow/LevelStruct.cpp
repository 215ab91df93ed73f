#include "game/flow/LevelStruct.h"

#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"
#include "game/data/UserData.h"
#include "game/flow/Qt.h"
#include "game/store/StoreUI.h"
#include "game/ui/UIManager.h"

namespace pincut {
namespace {

int Read(const char* name) { return Preferences::GetInt(Qt::ToPrefs(name), 0); }
// A stored 0 (or nothing) reads as 1 for the template numbers and the total.
int ReadAtLeastOne(const char* name) {
  const int v = Read(name);
  return v == 0 ? 1 : v;
}
void Write(const char* name, int value) { Preferences::SetInt(Qt::ToPrefs(name), value); }

}  // namespace

LevelType LevelStruct::NowLevelType() const { return LevelType(Read("NowLevelType")); }
void LevelStruct::NowLevelType(LevelType value) const { Write("NowLevelType", int(value)); }
int LevelStruct::SmallId() const { return ReadAtLeastOne("SmallId"); }
void LevelStruct::SmallId(int value) const { Write("SmallId", value); }
int LevelStruct::BossId() const { return ReadAtLeastOne("BossId"); }
void LevelStruct::BossId(int value) const { Write("BossId", value); }
int LevelStruct::RewardId() const { return ReadAtLeastOne("RewardId"); }
void LevelStruct::RewardId(int value) const { Write("RewardId", value); }
int LevelStruct::SmallCount() const { return Read("SmallCount"); }
void LevelStruct::SmallCount(int value) const { Write("SmallCount", value); }
int LevelStruct::BossCount() const { return Read("BossCount"); }
void LevelStruct::BossCount(int value) const { Write("BossCount", value); }
int LevelStruct::RewardCount() const { return Read("RewardCount"); }
void LevelStruct::RewardCount(int value) const { Write("RewardCount", value); }
int LevelStruct::TotalCount() const { return ReadAtLeastOne("TotalCount"); }
void LevelStruct::TotalCount(int value) const { Write("TotalCount", value); }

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
  switch (NowLevelType()) {
    case LevelType::Small: {
      if (SmallId() >= kSmallLevels) UserData::IsRandomLevelForSmall(true);
      SmallId(UserData::IsRandomLevelForSmall() ? Random::Range(1, kSmallLevels + 1) : SmallId() + 1);
      SmallCount(SmallCount() + 1);
      if (SmallCount() >= 3) {
        NowLevelType(LevelType::Boss);
        SmallCount(0);
      }
      break;
    }
    case LevelType::Boss: {
      UserData::LevelTxtNum(UserData::LevelTxtNum() + 1);
      if (BossId() >= kBossLevels) UserData::IsRandomLevelForBoss(true);
      BossId(UserData::IsRandomLevelForBoss() ? Random::Range(1, kBossLevels + 1) : BossId() + 1);
      BossCount(BossCount() + 1);
      if (BossCount() >= 3) {
        NowLevelType(LevelType::Reward);
        BossCount(0);
      } else {
        NowLevelType(LevelType::Small);
      }
      if (NowLevelType() == LevelType::Reward) {
        isNeedShowStore = true;
      } else if (UIManager::Instance && UIManager::Instance->storeUI) {
        UIManager::Instance->storeUI->SetState(StoreState::ShowStoreBtn);
      }
      break;
    }
    case LevelType::Reward: {
      if (RewardId() >= kRewardLevels) UserData::IsRandomLevelForReward(true);
      RewardId(UserData::IsRandomLevelForReward() ? Random::Range(1, kRewardLevels + 1) : RewardId() + 1);
      NowLevelType(LevelType::Small);
      break;
    }
  }
  TotalCount(TotalCount() + 1);
}

}  // namespace pincut
