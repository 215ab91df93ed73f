/*
 * Checks how player data and the level record are kept in Preferences: the defaults, the key
 * names, the accepted ranges and the arithmetic on counters. Tests write raw integers under the
 * stored keys and read them through UserData or LevelStruct, or go the other way, so they pin the
 * storage format as well as the results. Reading an out-of-range number gives the nearest allowed
 * one, logs an error and keeps the original under a second key. Changing a key or a range here
 * changes what existing saves mean.
 */
#include <climits>
#include <functional>

#include "engine/core/SaturatingAdd.h"
#include "game/flow/LevelStruct.h"
#include "tests/game/GameFixture.h"

namespace pincut::gametest {
namespace {

using UserDataTest = GameTest;

TEST_F(UserDataTest, AFreshStoreReadsTheDefaults) {
  EXPECT_EQ(UserData::LevelTxtNum(), 1);
  EXPECT_EQ(UserData::CollectBowling_Id(), 27);
  EXPECT_EQ(UserData::CollectBall_Id(), 0);
  EXPECT_EQ(UserData::CoinNum(), 0);
  EXPECT_EQ(UserData::NowKeyNumber(), 0);
  EXPECT_EQ(UserData::LuckyBoxNumber(), 0);
  EXPECT_FALSE(UserData::IsRandomLevelForBoss());
  EXPECT_FALSE(UserData::IsRandomLevelForSmall());
  EXPECT_FALSE(UserData::IsRandomLevelForReward());
  EXPECT_FALSE(UserData::IsEnableShake());
  EXPECT_FALSE(UserData::IsEnableAudio());
  // Goods share one run of ids, 0 to 41: balls take 0 to 26 and pins 27 to 41.
  for (int id = 0; id < 42; ++id) EXPECT_FALSE(UserData::isUnLockedGoods(id)) << id;

  UserData::CollectBowling_Id(0);
  EXPECT_EQ(UserData::CollectBowling_Id(), 27) << "a stored 0 is the default pin";
}

// Every flag, by its key: only a stored 1 reads true; setters write 1 or 0.
TEST_F(UserDataTest, FlagsReadTrueOnlyForAStoredOne) {
  struct Flag {
    const char* key;
    bool (*read)();
    void (*write)(bool);
  };
  const Flag kFlags[] = {
      {"IsRandomLevelForBoss999", UserData::IsRandomLevelForBoss, UserData::IsRandomLevelForBoss},
      {"IsRandomLevelForSmall999", UserData::IsRandomLevelForSmall, UserData::IsRandomLevelForSmall},
      {"IsRandomLevelForReward999", UserData::IsRandomLevelForReward, UserData::IsRandomLevelForReward},
      {"Shake999", UserData::IsEnableShake, UserData::IsEnableShake},
      {"Audio999", UserData::IsEnableAudio, UserData::IsEnableAudio},
      {"Goods_5999", [] { return UserData::isUnLockedGoods(5); }, nullptr},
      {"Goods_19999", [] { return UserData::isUnLockedGoods(19); }, nullptr},
  };
  for (const Flag& f : kFlags) {
    SCOPED_TRACE(f.key);
    // A stored 2 or -1 must read false, which a plain test for non-zero would get wrong.
    for (int stored : {1, 2, -1, 0}) {
      Preferences::SetInt(f.key, stored);
      EXPECT_EQ(f.read(), stored == 1) << stored;
    }
    if (f.write) {
      f.write(true);
      EXPECT_EQ(Preferences::GetInt(f.key), 1);
      f.write(false);
      EXPECT_EQ(Preferences::GetInt(f.key), 0);
      // Switching a flag off stores a 0 and leaves the key in place; it does not delete it.
      EXPECT_TRUE(Preferences::HasKey(f.key));
    }
  }
  UserData::SetUnLocked(19);
  EXPECT_EQ(Preferences::GetInt("Goods_19999"), 1);
  EXPECT_FALSE(Preferences::HasKey("Goods_19")) << "the id goes in before the suffix";
}

TEST_F(UserDataTest, SetCollectSelectsByIdRangeWithoutLookingAtOwnership) {
  struct Row {
    int id, ball, pin;
  };
  // Each row selects after the one before it. 27 is the first pin, though the
  // stored pin already reads 27: 26 before it must not have written the pin.
  const Row kRows[] = {{26, 26, 27}, {27, 26, 27}, {30, 26, 30}, {27, 26, 27}, {0, 0, 27}};
  // Following the rows: 26 sets the ball and leaves the pin, 27 sets the pin and leaves the ball
  // at 26, and the last row, 0, changes the ball alone.
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.id);
    UserData::SetCollect(row.id);
    EXPECT_EQ(UserData::CollectBall_Id(), row.ball);
    EXPECT_EQ(UserData::CollectBowling_Id(), row.pin);
  }
  // Reading CollectBowling_Id would give 27 even with nothing stored, so the raw value is checked
  // to prove that the write took place.
  EXPECT_EQ(Preferences::GetInt("CollectBowling_Id999"), 27) << "27 was written as a pin";
  EXPECT_FALSE(UserData::isUnLockedGoods(26));
}

TEST_F(UserDataTest, PayOnlyWhatIsThereAndRefreshTheCounter) {
  MakeUI();
  Frame();
  Text* counter = ui->upCoinText;
  // A balance equal to the price is enough, so 100 - 100 leaves 0, while 99 against 100 is refused
  // and leaves all 99. A price of 0 with no coins still counts as a payment and refreshes the
  // counter.
  for (auto [held, price, left, refreshed] :
       {std::tuple{99, 100, 99, false}, {100, 100, 0, true}, {250, 100, 150, true}, {0, 0, 0, true}}) {
    SCOPED_TRACE(std::to_string(held) + " - " + std::to_string(price));
    UserData::CoinNum(held);
    counter->text = "stale";
    LogCapture log;
    // This has to be asked before Pay, which lowers the balance that it compares with.
    EXPECT_EQ(UserData::isEnough(price), refreshed);
    UserData::Pay(price);
    EXPECT_EQ(UserData::CoinNum(), left);
    EXPECT_EQ(counter->text, refreshed ? std::to_string(left) : "stale");
    EXPECT_EQ(log.Contains(LogChannel::Game, "金币不足"), !refreshed);
  }
}

// Every counter and id of the record and the player data, out of its range:
// it reads as the nearest value it may hold, the original kept beside it.
TEST_F(UserDataTest, StoredValuesOutsideTheirRangeReadAsTheNearestValidOne) {
  // The record is made before any case stores its value, so its getters have to read the store
  // when they are called.
  LevelStruct r;
  struct Case {
    const char* key;
    int stored;
    std::function<int()> read;
    int expected;
  };
  // The coin value -2147483626 is what 2147483640 + 30 becomes when it wraps in 32 bits; it reads
  // as 0.
  const Case cases[] = {
      {"TotalCount999", -5, [&] { return r.TotalCount(); }, 1},
      {"TotalCount999", 0, [&] { return r.TotalCount(); }, 1},
      {"SmallId999", 150, [&] { return r.SmallId(); }, 100},
      {"BossId999", 28, [&] { return r.BossId(); }, 27},
      {"RewardId999", -1, [&] { return r.RewardId(); }, 1},
      {"SmallCount999", 3, [&] { return r.SmallCount(); }, 2},
      {"BossCount999", -2, [&] { return r.BossCount(); }, 0},
      {"RewardCount999", 9, [&] { return r.RewardCount(); }, 2},
      {"LevelTxtNum999", -4, [] { return UserData::LevelTxtNum(); }, 1},
      {"CoinNum999", -2147483626, [] { return UserData::CoinNum(); }, 0},
      {"NowKeyNumber999", -1, [] { return UserData::NowKeyNumber(); }, 0},
      {"LuckyBoxNumber999", -9, [] { return UserData::LuckyBoxNumber(); }, 0},
      {"CollectBall_Id999", 30, [] { return UserData::CollectBall_Id(); }, 26},
      {"CollectBowling_Id999", 5, [] { return UserData::CollectBowling_Id(); }, 27},
      {"CollectBowling_Id999", 99, [] { return UserData::CollectBowling_Id(); }, 41},
      {"Shake999", 2, [] { return int(UserData::IsEnableShake()); }, 0},  // flags: exactly 1 or false
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    Preferences::DeleteAll();
    Preferences::SetInt(c.key, c.stored);
    LogCapture log;
    EXPECT_EQ(c.read(), c.expected);
    // A stored 0 is treated like an absent value, and a flag other than 1 is simply false, so
    // neither logs an error or leaves a copy behind.
    const bool isRepaired = c.stored != 0 && std::string(c.key) != "Shake999";
    EXPECT_EQ(log.Texts(LogChannel::Error).size(), isRepaired ? 1u : 0u);
    if (isRepaired) {
      EXPECT_EQ(Preferences::GetInt(Preferences::UnreadableKey(c.key)), c.stored);
    }
  }
}

TEST_F(UserDataTest, CountersStopAtTheLargestNumber) {
  for (auto [a, b, sum] :
       {std::tuple{2147483640, 30, INT_MAX}, {INT_MAX, 1, INT_MAX}, {5, -7, -2}, {INT_MIN, -1, INT_MIN}, {0, 0, 0}})
    EXPECT_EQ(AddSaturated(a, b), sum) << a << " + " << b;
  LevelStruct r;
  r.NowLevelType(LevelType::Boss);
  r.TotalCount(INT_MAX);
  UserData::LevelTxtNum(INT_MAX);
  // Passing a level adds to both counters. From INT_MAX a plain + 1 would be signed overflow, so
  // both must stay where they are.
  r.PassLevel();
  EXPECT_EQ(r.TotalCount(), INT_MAX);
  EXPECT_EQ(UserData::LevelTxtNum(), INT_MAX);
}

}  // namespace
}  // namespace pincut::gametest
