/*
 * Pins down how the level record moves on with each pass: the kind that comes next, its number,
 * the running total, the stage and the path to load. The record keeps its values in Preferences
 * under keys ending in 999, so a test can seed a value by key and read it through a LevelStruct,
 * or the other way round. PassLevel decides from the stored kind and the rhythm counters, so these
 * have to be set before it is called.
 */
#include <set>

#include "tests/game/GameFixture.h"

namespace pincut::gametest {
namespace {

using LevelStructTest = GameTest;

TEST_F(LevelStructTest, AFreshStoreReadsTheFirstSmallLevel) {
  LevelStruct r;
  EXPECT_EQ(r.NowLevelType(), LevelType::Small);
  EXPECT_EQ(r.SmallId(), 1);
  EXPECT_EQ(r.BossId(), 1);
  EXPECT_EQ(r.RewardId(), 1);
  EXPECT_EQ(r.TotalCount(), 1);
  EXPECT_EQ(r.SmallCount(), 0);
  EXPECT_EQ(r.BossCount(), 0);
  EXPECT_EQ(r.RewardCount(), 0);
  EXPECT_EQ(r.LoadTragetLevel(), "Small/1");
  EXPECT_FALSE(r.isNeedShowStore);

  // Writing 0 to a template number or the total is the same as 1.
  r.BossId(0);
  r.TotalCount(0);
  EXPECT_EQ(r.BossId(), 1);
  EXPECT_EQ(r.TotalCount(), 1);
}

TEST_F(LevelStructTest, TheRhythmOfTheFirstFourteenPasses) {
  struct Row {
    LevelType kind;
    int number;
    int total;
    int stage;
    const char* path;
  };
  // Each row is the state before the pass of that index. Three small levels lead to a boss, and
  // the stage rises after the boss, not after the reward: Boss/3 is total 12 in stage 3, Reward/1
  // is 13 in stage 4, and Small/10 is 14, still in stage 4.
  const Row kSequence[] = {
      {LevelType::Small, 1, 1, 1, "Small/1"},   {LevelType::Small, 2, 2, 1, "Small/2"},
      {LevelType::Small, 3, 3, 1, "Small/3"},   {LevelType::Boss, 1, 4, 1, "Boss/1"},
      {LevelType::Small, 4, 5, 2, "Small/4"},   {LevelType::Small, 5, 6, 2, "Small/5"},
      {LevelType::Small, 6, 7, 2, "Small/6"},   {LevelType::Boss, 2, 8, 2, "Boss/2"},
      {LevelType::Small, 7, 9, 3, "Small/7"},   {LevelType::Small, 8, 10, 3, "Small/8"},
      {LevelType::Small, 9, 11, 3, "Small/9"},  {LevelType::Boss, 3, 12, 3, "Boss/3"},
      {LevelType::Reward, 1, 13, 4, "Reward/1"}, {LevelType::Small, 10, 14, 4, "Small/10"},
      {LevelType::Small, 11, 15, 4, "Small/11"},
  };
  LevelStruct r;
  for (size_t pass = 0; pass < std::size(kSequence); ++pass) {
    const Row& row = kSequence[pass];
    SCOPED_TRACE("after " + std::to_string(pass) + " passes");
    ASSERT_EQ(r.NowLevelType(), row.kind);
    const int number = row.kind == LevelType::Small  ? r.SmallId()
                       : row.kind == LevelType::Boss ? r.BossId()
                                                     : r.RewardId();
    EXPECT_EQ(number, row.number);
    EXPECT_EQ(r.TotalCount(), row.total);
    EXPECT_EQ(UserData::LevelTxtNum(), row.stage);
    EXPECT_EQ(r.LoadTragetLevel(), row.path);
    // Only the third boss of a rhythm asks for the store on the next small level.
    const bool thirdBoss = row.kind == LevelType::Boss && row.number == 3;
    // Cleared before each pass, so that the value read afterwards comes from this pass alone.
    r.isNeedShowStore = false;
    r.PassLevel();
    EXPECT_EQ(r.isNeedShowStore, thirdBoss);
  }
  // A reward level leaves both rhythm counters alone.
  EXPECT_EQ(r.SmallCount(), 2);
  EXPECT_EQ(r.BossCount(), 0);
}

TEST_F(LevelStructTest, TheLastAuthoredLevelOfAKindTurnsItsKindRandom) {
  struct Row {
    LevelType kind;
    const char* idKey;
    const char* flagKey;
    int last;
  };
  const Row kKinds[] = {{LevelType::Small, "SmallId999", "IsRandomLevelForSmall999", 100},
                        {LevelType::Boss, "BossId999", "IsRandomLevelForBoss999", 27},
                        {LevelType::Reward, "RewardId999", "IsRandomLevelForReward999", 10}};
  for (const Row& k : kKinds) {
    SCOPED_TRACE(LevelTypeName(k.kind));
    Preferences::DeleteAll();
    LevelStruct r;
    // A pass can change the kind and the rhythm counters, so all three are put back first; each
    // call then passes a level of the kind under test and returns the number stored for it.
    auto pass = [&] {
      r.NowLevelType(k.kind);
      r.SmallCount(0);
      r.BossCount(0);
      r.PassLevel();
      return Preferences::GetInt(k.idKey);
    };
    // For small levels, 99 steps to 100 with the flag still 0. The next pass finds 100, sets the
    // flag and draws a number from 1 to 100.
    Preferences::SetInt(k.idKey, k.last - 1);
    EXPECT_EQ(pass(), k.last);
    EXPECT_EQ(Preferences::GetInt(k.flagKey), 0) << "the limit is tested before the step";
    std::set<int> seen;
    std::vector<int> ids;
    for (int i = 0; i < 40; ++i) ids.push_back(pass());
    EXPECT_EQ(Preferences::GetInt(k.flagKey), 1);
    for (int id : ids) {
      EXPECT_GE(id, 1);
      EXPECT_LE(id, k.last);
      seen.insert(id);
    }
    EXPECT_GT(seen.size(), 3u) << "random, not counting on";
  }
}

TEST_F(LevelStructTest, AnUnknownStoredKindOnlyCountsThePass) {
  // A stored 3 matches no kind, so there is no path to load, and a pass moves the total from its
  // default 1 to 2 while the kind, number, rhythm and stage stay put.
  Preferences::SetInt("NowLevelType999", 3);
  Preferences::SetInt("SmallId999", 5);
  Preferences::SetInt("SmallCount999", 2);
  LevelStruct r;
  EXPECT_EQ(r.LoadTragetLevel(), "");
  r.PassLevel();
  EXPECT_EQ(Preferences::GetInt("NowLevelType999"), 3);
  EXPECT_EQ(r.SmallId(), 5);
  EXPECT_EQ(r.SmallCount(), 2);
  EXPECT_EQ(UserData::LevelTxtNum(), 1);
  EXPECT_EQ(Preferences::GetInt("TotalCount999"), 2);
  EXPECT_FALSE(Preferences::HasKey("TotalCount"));
}

TEST_F(LevelStructTest, PassingABossAsksForTheStoreButtonUnlessARewardLevelComes) {
  MakeUI();
  for (int bossCount : {0, 1, 2}) {
    SCOPED_TRACE(bossCount);
    // Closes the store first, so that a visible button can only come from the pass in this round.
    store->SetState(StoreState::CloseAll);
    LevelStruct r;
    r.NowLevelType(LevelType::Boss);
    r.BossCount(bossCount);
    r.PassLevel();
    // With two bosses already counted this is the third: the count returns to 0, a reward level
    // follows, and the request is kept in isNeedShowStore instead of showing the button now.
    const bool reward = bossCount == 2;
    EXPECT_EQ(r.NowLevelType(), reward ? LevelType::Reward : LevelType::Small);
    EXPECT_EQ(r.BossCount(), reward ? 0 : bossCount + 1);
    EXPECT_EQ(r.isNeedShowStore, reward);
    EXPECT_EQ(Shown(store->storeBtn), !reward);
  }
}

}  // namespace
}  // namespace pincut::gametest
