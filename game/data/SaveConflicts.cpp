/*
 * Decides, for writes that may clash with values changed in the store meanwhile, whether this
 * session's value goes in and which value stands. A first pass over the changes finds how far this
 * session's level record has come and whether one of its keys conflicts; a second fills in the
 * verdicts. Record keys share one verdict, while other keys are judged singly.
 */
#include "game/data/SaveConflicts.h"

#include <algorithm>
#include <string>

#include "game/flow/Qt.h"

namespace pincut {
namespace {

bool IsRecordKey(const std::string& key) {
  for (const char* name : {"NowLevelType", "SmallId", "BossId", "RewardId", "SmallCount", "BossCount", "RewardCount",
                           "TotalCount", "LevelTxtNum", "IsRandomLevelForBoss", "IsRandomLevelForSmall",
                           "IsRandomLevelForReward", "PassPending"})
    if (key == Qt::ToPrefs(name)) return true;
  return false;
}

// Values that only grow in play (or are spent by this same player): the higher one stands.
bool IsCountKey(const std::string& key) {
  for (const char* name : {"CoinNum", "NowKeyNumber", "LuckyBoxNumber", "PassCoinsOwed"})
    if (key == Qt::ToPrefs(name)) return true;
  return key.rfind("Goods_", 0) == 0 || key == "FirstGame";
}

}  // namespace

void SettleSaveConflicts(std::vector<PreferenceStore::WriteBack>& changes,
                         const std::function<std::optional<int>(const std::string&)>& storedValue) {
  const std::string total = Qt::ToPrefs("TotalCount"), pending = Qt::ToPrefs("PassPending");
  // How far a record has come: its level number, one more for a pass not yet finished.
  const auto reach = [](std::optional<int> count, std::optional<int> isPending) {
    return int64_t(std::max(1, count.value_or(1))) + (isPending.value_or(0) == 1 ? 1 : 0);
  };
  bool isRecordConflict = false;
  // A total or pending flag missing from the changes falls back to the stored value, so both sides
  // are compared on full records.
  std::optional<int> oursTotal = storedValue(total), oursPending = storedValue(pending);
  for (const auto& c : changes) {
    if (!IsRecordKey(c.key)) continue;
    isRecordConflict = isRecordConflict || c.isConflict();
    if (c.key == total) oursTotal = c.ours;
    if (c.key == pending) oursPending = c.ours;
  }
  // Strictly greater, so a tie keeps the store: ours at 6 with a pass pending and a stored 7
  // without one both reach 7.
  const bool isOursFurther = reach(oursTotal, oursPending) > reach(storedValue(total), storedValue(pending));
  for (auto& c : changes) {
    if (IsRecordKey(c.key)) {
      if (!isRecordConflict) continue;
      c.write = isOursFurther;
      c.value = c.ours;
    } else if (!c.isConflict()) {
      continue;
    } else if (IsCountKey(c.key)) {
      // An equal stored value needs no write.
      c.write = !c.stored || c.ours > *c.stored;
      c.value = c.write ? c.ours : *c.stored;
    } else {
      c.write = true;
      c.value = c.ours;
    }
  }
}

}  // namespace pincut
