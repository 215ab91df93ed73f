/*
 * Maps each saved property to one integer in the preferences store, with no copy kept in memory.
 * Reads of counts and skin ids go through a range check, while flags compare with 1; writes store
 * the value as given. Coins, unlock flags and the chosen skins are independent entries, so paying
 * for goods, unlocking them and selecting them are three separate calls.
 */
#include "game/data/UserData.h"

#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/flow/Qt.h"
#include "game/ui/UIManager.h"

namespace pincut {
namespace {

// Read and Write must both pass the name through Qt::ToPrefs, or a saved value would not be found
// again. The 0 default makes an unset flag read as false.
int Read(const std::string& name) { return Preferences::GetInt(Qt::ToPrefs(name), 0); }
void Write(const std::string& name, int value) { Preferences::SetInt(Qt::ToPrefs(name), value); }
// Flags are stored as 1 or 0 and read true only when exactly 1.
bool ReadFlag(const std::string& name) { return Read(name) == 1; }
void WriteFlag(const std::string& name, bool value) { Write(name, value ? 1 : 0); }
int ReadChecked(const std::string& name, const Preferences::Range& range) {
  return Preferences::GetChecked(Qt::ToPrefs(name), range);
}
constexpr Preferences::Range kCount{0, INT_MAX};

}  // namespace

int UserData::LevelTxtNum() {
  const int v = ReadChecked("LevelTxtNum", {1, INT_MAX, 0});
  // A 0 from the checked read becomes 1, so callers never see level number 0.
  return v == 0 ? 1 : v;
}
void UserData::LevelTxtNum(int value) { Write("LevelTxtNum", value); }
bool UserData::IsRandomLevelForBoss() { return ReadFlag("IsRandomLevelForBoss"); }
void UserData::IsRandomLevelForBoss(bool value) { WriteFlag("IsRandomLevelForBoss", value); }
bool UserData::IsRandomLevelForSmall() { return ReadFlag("IsRandomLevelForSmall"); }
void UserData::IsRandomLevelForSmall(bool value) { WriteFlag("IsRandomLevelForSmall", value); }
bool UserData::IsRandomLevelForReward() { return ReadFlag("IsRandomLevelForReward"); }
void UserData::IsRandomLevelForReward(bool value) { WriteFlag("IsRandomLevelForReward", value); }
int UserData::LuckyBoxNumber() { return ReadChecked("LuckyBoxNumber", kCount); }
void UserData::LuckyBoxNumber(int value) { Write("LuckyBoxNumber", value); }
int UserData::NowKeyNumber() { return ReadChecked("NowKeyNumber", kCount); }
void UserData::NowKeyNumber(int value) { Write("NowKeyNumber", value); }
int UserData::CoinNum() { return ReadChecked("CoinNum", kCount); }
void UserData::CoinNum(int value) { Write("CoinNum", value); }
int UserData::CollectBall_Id() { return ReadChecked("CollectBall_Id", {0, 26}); }
void UserData::CollectBall_Id(int value) { Write("CollectBall_Id", value); }
int UserData::CollectBowling_Id() {
  const int v = ReadChecked("CollectBowling_Id", {27, 41, 0});
  // A 0 here becomes 27, the lowest pin skin id, because 0 belongs to the ball range.
  return v == 0 ? 27 : v;
}
void UserData::CollectBowling_Id(int value) { Write("CollectBowling_Id", value); }
bool UserData::IsEnableShake() { return ReadFlag("Shake"); }
void UserData::IsEnableShake(bool value) { WriteFlag("Shake", value); }
bool UserData::IsEnableAudio() { return ReadFlag("Audio"); }
void UserData::IsEnableAudio(bool value) { WriteFlag("Audio", value); }

// The id goes in before the suffix: goods 5 is Goods_5999.
bool UserData::isUnLockedGoods(int goodsid) { return ReadFlag("Goods_" + std::to_string(goodsid)); }
void UserData::SetUnLocked(int goodsid) { WriteFlag("Goods_" + std::to_string(goodsid), true); }

void UserData::SetCollect(int id) {
  // The split matches the ranges checked on reading: 26 goes to the ball entry (0 to 26) and 27 to
  // the pin entry (27 to 41). Each kind keeps its own choice, so picking a pin leaves the ball as
  // it was.
  if (id <= 26)
    CollectBall_Id(id);
  else
    CollectBowling_Id(id);
}

// A balance equal to the price is enough: 100 - 100 is 0.
bool UserData::isEnough(int coinNum) { return CoinNum() - coinNum >= 0; }

// Nothing tells the caller that a payment was refused, so ask isEnough before handing over goods.
// With 300 coins, paying 120 leaves 180, while paying 301 changes nothing.
void UserData::Pay(int coinNum) {
  if (CoinNum() - coinNum < 0) {
    Log::Game("金币不足");
    return;
  }
  CoinNum(CoinNum() - coinNum);
  if (UIManager::Instance) UIManager::Instance->UpdateUserViewByData();
}

}  // namespace pincut
