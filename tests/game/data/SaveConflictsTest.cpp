// The game's rule for a write-back that meets another instance's commits:
// progress and coins never go back, and the level record is never a mix.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/SaveConflicts.h"

namespace pincut {
namespace {

using WriteBack = PreferenceStore::WriteBack;

struct Outcome {
  std::map<std::string, int> written;
};

// `changes`: key, read, stored now, ours. `file`: every stored value.
Outcome Settle(std::vector<WriteBack> changes, const std::map<std::string, int>& file) {
  for (auto& c : changes) {
    c.write = !c.isConflict();
    c.value = c.write ? c.ours : c.stored.value_or(0);
  }
  SettleSaveConflicts(changes, [&](const std::string& key) -> std::optional<int> {
    auto it = file.find(key);
    return it == file.end() ? std::nullopt : std::optional<int>(it->second);
  });
  Outcome out;
  for (const auto& c : changes)
    if (c.write) out.written[c.key] = c.value;
  return out;
}

TEST(SaveConflicts, TheRecordFurtherAlongIsKeptWhole) {
  // Another instance passed to level 50 while this one passed from 4 to 5.
  const std::map<std::string, int> theirs{{"TotalCount999", 50}, {"SmallId999", 30}, {"NowLevelType999", 1}};
  Outcome o = Settle({{"TotalCount999", 4, 50, 5}, {"SmallId999", 2, 30, 3}, {"SmallCount999", 1, 1, 2}}, theirs);
  EXPECT_TRUE(o.written.empty()) << "none of this session's record: not even the count nobody else changed";

  // This session is further: its record goes in whole.
  o = Settle({{"TotalCount999", 4, 5, 60}, {"SmallId999", 2, 3, 40}, {"SmallCount999", 1, 1, 2}},
             {{"TotalCount999", 5}, {"SmallId999", 3}});
  EXPECT_EQ(o.written, (std::map<std::string, int>{{"TotalCount999", 60}, {"SmallId999", 40}, {"SmallCount999", 2}}));

  // A pending pass counts as one level further.
  o = Settle({{"TotalCount999", 4, 5, 5}, {"PassPending999", 0, 0, 1}}, {{"TotalCount999", 5}, {"PassPending999", 0}});
  EXPECT_EQ(o.written.count("PassPending999"), 1u);
}

TEST(SaveConflicts, CountsKeepTheHigherValueAndSettingsThisSessionsChoice) {
  struct Row {
    WriteBack change;
    std::optional<int> written;
  };
  for (const Row& row : {
           Row{{"CoinNum999", 30, 500, 60}, std::nullopt},  // the other's 500 stands
           Row{{"CoinNum999", 30, 40, 60}, 60},
           Row{{"NowKeyNumber999", 0, 2, 1}, std::nullopt},
           Row{{"LuckyBoxNumber999", 0, std::nullopt, 1}, 1},
           Row{{"Goods_5999", std::nullopt, 1, 1}, std::nullopt},
           Row{{"Audio999", 1, 1, 0}, 0},
           Row{{"CoinNum999", 30, 30, 10}, 10},  // no conflict: this session spent
       }) {
    SCOPED_TRACE(row.change.key);
    const Outcome o = Settle({row.change}, {});
    const auto it = o.written.find(row.change.key);
    EXPECT_EQ(it == o.written.end() ? std::nullopt : std::optional<int>(it->second), row.written);
  }
}

}  // namespace
}  // namespace pincut
