// A pass and its rewards against a session that ends at any moment: every
// commit of the store during a pass is a place a kill can land (SQLite makes
// each commit whole or absent), so the test copies the store's files at each
// one, then starts a new session on each copy and checks that the pass is
// either not made at all or made once with all it pays.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/flow/PassRecord.h"
#include "tests/game/ui/ScreensFixture.h"

namespace pincut::gametest {
namespace {

namespace fs = std::filesystem;

struct Saved {
  int total = 0, coins = 0, keys = 0, boxes = 0;
  bool operator==(const Saved&) const = default;
};

std::string Describe(const Saved& s) {
  return "TotalCount " + std::to_string(s.total) + ", CoinNum " + std::to_string(s.coins) + ", NowKeyNumber " +
         std::to_string(s.keys) + ", LuckyBoxNumber " + std::to_string(s.boxes);
}

void PrintTo(const Saved& s, std::ostream* os) { *os << Describe(s); }

Saved Read() {
  return {LevelStruct().TotalCount(), UserData::CoinNum(), UserData::NowKeyNumber(), UserData::LuckyBoxNumber()};
}

class PassRewardsTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    dir_ = fs::path(testing::TempDir()) / ("pass-rewards-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(Preferences::Open((dir_ / "play").string()));
  }
  void TearDown() override {
    Preferences::SetAfterWrite(nullptr);
    ScreensTest::TearDown();
    Preferences::Close();
    fs::remove_all(dir_);
  }

  // Copies the store as a kill would leave it, after every commit from now on.
  void SnapshotEveryCommit() {
    static PassRewardsTest* self = nullptr;
    self = this;
    Preferences::SetAfterWrite([] { self->Snapshot(); });
  }
  void Snapshot() {
    const fs::path to = dir_ / ("kill" + std::to_string(snapshots_.size()));
    fs::create_directories(to);
    for (const char* part : {"", "-wal"}) {
      const fs::path from = dir_ / "play" / (std::string(Preferences::kFileName) + part);
      if (fs::exists(from)) fs::copy_file(from, to / (std::string(Preferences::kFileName) + part));
    }
    snapshots_.push_back(to);
  }

  // The next start on a copy: what the player then holds, the left-over pass finished.
  static Saved StartOn(const fs::path& copy) {
    EXPECT_TRUE(Preferences::Open(copy.string()));
    LevelStruct record;
    PassRecord::Settle(record);
    const Saved s = Read();
    EXPECT_FALSE(PassRecord::IsPending()) << copy;
    EXPECT_EQ(PassRecord::OwedCoins(), 0) << copy;
    // A second start changes nothing more.
    Preferences::Close();
    EXPECT_TRUE(Preferences::Open(copy.string()));
    PassRecord::Settle(record);
    EXPECT_EQ(Read(), s) << copy << ": the second start paid again";
    Preferences::Close();
    return s;
  }

  // Every kill point of the play is either before the pass or after it, whole.
  void ExpectWholeAtEveryKill(const Saved& before, const Saved& after) {
    ASSERT_GT(snapshots_.size(), 3u);
    Preferences::SetAfterWrite(nullptr);
    Restart();
    Preferences::Close();
    int passed = 0;
    for (const fs::path& copy : snapshots_) {
      const Saved s = StartOn(copy);
      if (s == after) {
        ++passed;
      } else {
        EXPECT_EQ(s, before) << copy << " holds " << Describe(s) << ": neither " << Describe(before) << " nor "
                             << Describe(after);
      }
      // Once passed, every later kill point holds the pass.
      if (passed) {
        EXPECT_EQ(s, after) << copy << " went back to before the pass";
      }
    }
    EXPECT_GT(passed, 0);
  }

  // A new session on the store as it is (StartGame would write a record first).
  void StartAsStored() {
    MakeGame();
    MakeBridge();
    MakeLuckBox(9);
    MakeGift();
    MakeTootip();
    Frame();
  }

  fs::path dir_;
  std::vector<fs::path> snapshots_;
};

// A boss level with a key and a lucky box picked up: the offer refused, Next
// pressed while the coins are still in the air, the session going on until
// they land.
TEST_F(PassRewardsTest, EveryKillPointOfABossPassHoldsItWholeOrNotAtAll) {
  StartGame(LevelType::Boss, 4);
  UserData::CoinNum(100);
  const Saved before = Read();
  SnapshotEveryCommit();
  lm->nowLevelGetKeyTemp = 1;
  lm->nowLevelGetLuckyBoxTemp = 1;
  ui->GetLuckBox();
  EXPECT_EQ(Read(), before) << "nothing is credited before the pass";
  gm->PassLevel();
  Frame();
  ui->NothanksBtn->Press();
  RunFor(0.5);
  ui->nextLevelBtn->Press();
  RunFor(2.0);
  const Saved after{5, 130, 1, 1};
  EXPECT_EQ(Read(), after);
  ExpectWholeAtEveryKill(before, after);
}

// Key progress that reaches three: the lucky box takes the place of the coins.
TEST_F(PassRewardsTest, KeysThatOpenTheBoxPayNoCoinsAtAnyKillPoint) {
  StartGame(LevelType::Boss, 4);
  UserData::NowKeyNumber(2);
  const Saved before = Read();
  SnapshotEveryCommit();
  lm->nowLevelGetKeyTemp = 1;
  gm->PassLevel();
  RunFor(3.0);
  EXPECT_EQ(UserData::NowKeyNumber(), 0);
  ASSERT_TRUE(Shown(ui->nextLevelBtn));
  ui->nextLevelBtn->Press();  // opens the lucky box screen
  ui->nextLevelBtn->Press();  // and on
  RunFor(1.0);
  const Saved after{5, 0, 0, 0};
  EXPECT_EQ(Read(), after);
  // A kill before the keys were spent keeps them (the box comes with a later
  // boss) and pays the level's coins; after it, neither.
  Preferences::SetAfterWrite(nullptr);
  Restart();
  Preferences::Close();
  for (const fs::path& copy : snapshots_) {
    const Saved s = StartOn(copy);
    EXPECT_TRUE(s == before || s == after || s == (Saved{5, 30, 3, 0})) << copy << ": " << Describe(s);
  }
}

// The two faults as a player meets them: quitting on the level-complete
// screen, and quitting right after Next.
TEST_F(PassRewardsTest, QuittingOnTheScreenOrJustAfterNextNeitherPaysTwiceNorLoses) {
  for (bool pressNext : {false, true}) {
    SCOPED_TRACE(pressNext ? "quit just after Next" : "quit on the screen");
    Preferences::Close();
    fs::remove_all(dir_ / "play");
    ASSERT_TRUE(Preferences::Open((dir_ / "play").string()));
    Restart();
    StartGame(LevelType::Boss, 4);
    lm->nowLevelGetKeyTemp = 1;
    gm->PassLevel();
    RunFor(0.2);
    if (pressNext) ui->nextLevelBtn->Press();
    RunFor(0.2);  // the coins still in the air
    Restart();
    Preferences::Close();
    for (int start = 0; start < 3; ++start) {
      ASSERT_TRUE(Preferences::Open((dir_ / "play").string()));
      StartAsStored();
      EXPECT_EQ(Read(), (Saved{5, 30, 1, 0})) << "start " << start;
      EXPECT_EQ(gm->nowLevelData.NowLevelType(), LevelType::Small) << "the boss level is not played again";
      Restart();
      Preferences::Close();
    }
  }
}

}  // namespace
}  // namespace pincut::gametest
