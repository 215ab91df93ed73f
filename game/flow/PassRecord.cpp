/*
 * Keeps a level pass and its coin debt in the preferences store under two keys, a pending flag and
 * an owed sum. Accept raises them, Advance clears the flag, and Pay or SpendKeysForBox reduces the
 * debt; the two are settled apart because coins may land after the record has moved on. Settle
 * finishes whichever of them an earlier session left.
 */
#include "game/flow/PassRecord.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SaturatingAdd.h"
#include "engine/prefs/Preferences.h"
#include "game/data/UserData.h"
#include "game/flow/LevelStruct.h"
#include "game/flow/Qt.h"

namespace pincut {
namespace {

// Both keys are the game's own bookkeeping: absent in a save from before them
// reads as nothing pending and nothing owed.
const std::string& PendingKey() {
  static const std::string key = Qt::ToPrefs("PassPending");
  return key;
}
const std::string& OwedKey() {
  static const std::string key = Qt::ToPrefs("PassCoinsOwed");
  return key;
}

void SetOwed(int coins) { Preferences::SetInt(OwedKey(), std::max(0, coins)); }

}  // namespace

bool PassRecord::IsPending() { return Preferences::GetChecked(PendingKey(), {0, 1}) == 1; }
int PassRecord::OwedCoins() { return Preferences::GetChecked(OwedKey(), {0, INT_MAX}); }

void PassRecord::Accept(int keys, int luckyBoxes, int coins) {
  Preferences::Batch batch;
  if (keys > 0) UserData::NowKeyNumber(AddSaturated(UserData::NowKeyNumber(), keys));
  if (luckyBoxes > 0) UserData::LuckyBoxNumber(AddSaturated(UserData::LuckyBoxNumber(), luckyBoxes));
  // Added to the debt instead of replacing it, since coins of an earlier flight may still be owed:
  // 30 owed and 30 more make 60.
  if (coins > 0) SetOwed(AddSaturated(OwedCoins(), coins));
  Preferences::SetInt(PendingKey(), 1);
}

void PassRecord::Advance(LevelStruct& record) {
  Preferences::Batch batch;
  record.PassLevel();
  Preferences::SetInt(PendingKey(), 0);
}

void PassRecord::Owe(int coins) {
  if (coins > 0) SetOwed(AddSaturated(OwedCoins(), coins));
}

void PassRecord::Pay(int coins) {
  Preferences::Batch batch;
  UserData::CoinNum(AddSaturated(UserData::CoinNum(), coins));
  // A flight whose debt was erased meanwhile (the save deleted) owes nothing.
  const int owed = OwedCoins();
  // The credit above is paid in full, but the debt stops at zero: 60 owed less 30 leaves 30, 20
  // owed less 30 leaves 0.
  if (owed > 0) SetOwed(owed - std::min(owed, coins));
}

void PassRecord::SpendKeysForBox(int levelCoins) {
  Preferences::Batch batch;
  UserData::NowKeyNumber(0);
  // The level's coins are struck off the debt without reaching CoinNum.
  const int owed = OwedCoins();
  if (owed > 0) SetOwed(owed - std::min(owed, levelCoins));
}

bool PassRecord::Settle(LevelStruct& record) {
  const bool pending = IsPending();
  const int owed = OwedCoins();
  if (!pending && owed == 0) return false;
  {
    // The inner block closes the batch before the log line reports the outcome.
    Preferences::Batch batch;
    if (pending) {
      record.PassLevel();
      Preferences::SetInt(PendingKey(), 0);
    }
    if (owed > 0) {
      UserData::CoinNum(AddSaturated(UserData::CoinNum(), owed));
      SetOwed(0);
    }
  }
  Log::Game(std::string("the last session ended in the middle of a pass: ") +
             (pending ? "the level counts as passed" : "the level was already passed") +
             (owed > 0 ? " and its " + std::to_string(owed) + " coins are paid now" : ""));
  return true;
}

}  // namespace pincut
