#pragma once

namespace pincut {

// The player's persisted state besides the level record: every read and write
// goes straight to the preferences store. A persisted property is a pair of
// functions of the same name: `CoinNum()` reads, `CoinNum(n)` writes.
class UserData {
 public:
  static int LevelTxtNum();
  static void LevelTxtNum(int value);
  static bool IsRandomLevelForBoss();
  static void IsRandomLevelForBoss(bool value);
  static bool IsRandomLevelForSmall();
  static void IsRandomLevelForSmall(bool value);
  static bool IsRandomLevelForReward();
  static void IsRandomLevelForReward(bool value);
  static int LuckyBoxNumber();
  static void LuckyBoxNumber(int value);
  static int NowKeyNumber();
  static void NowKeyNumber(int value);
  static int CoinNum();
  static void CoinNum(int value);
  static int CollectBall_Id();
  static void CollectBall_Id(int value);
  static int CollectBowling_Id();
  static void CollectBowling_Id(int value);
  static bool IsEnableShake();
  static void IsEnableShake(bool value);
  static bool IsEnableAudio();
  static void IsEnableAudio(bool value);

  static bool isUnLockedGoods(int goodsid);
  static void SetUnLocked(int goodsid);
  // Ids up to 26 are ball skins, the rest pin skins.
  static void SetCollect(int id);
  static bool isEnough(int coinNum);
  static void Pay(int coinNum);
};

}  // namespace pincut
