#include "game/flow/TestUI.h"

#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "tests/game/GameFixture.h"

namespace pincut::gametest {
namespace {

class TestUITest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Content::Get().Write("Level/Boss/5", LevelJson(Spec(6, true)));
    Content::Get().Write("Level/Reward/3", LevelJson(Spec(8)));
    Resources::ClearCache();
  }

  // Small 2, Boss 2, Reward 3, at level slot 4 after 3 smalls and 1 boss.
  static void StoreRecord() {
    LevelStruct r;
    r.NowLevelType(LevelType::Small);
    r.SmallId(2);
    r.BossId(2);
    r.RewardId(3);
    r.SmallCount(2);
    r.BossCount(1);
    r.TotalCount(4);
  }

  // The game with the panel on its canvas, first level in place.
  void MakeGameWithPanel() {
    StoreRecord();
    MakeGame();
    panel = Configured<TestUI>(
        "DebugPanel",
        [&](TestUI& t) {
          Dropdown* d = Rect("Dropdown", t.transform(), vec2(100, 100))->gameObject()->AddComponent<Dropdown>();
          d->AddOptions({"Small", "Boss", "Reward"});
          t.dropdown = d;
          t.inputField = Rect("InputField", t.transform(), vec2(300, 100))->gameObject()->AddComponent<InputField>();
          t.SkipBtn = ButtonAt("SkipBtn", vec2(500, 100), vec2(100, 100), t.transform());
          Button* all = ButtonAt("LockAllBtn", vec2(700, 100), vec2(100, 100), t.transform());
          all->calls.push_back(UiCall{t.gameObject(), "TestLockAll", ""});
        },
        hud.canvas->transform());
    Frame();
    ASSERT_EQ(lm->nowLevelPath, "Level/Small/2");
  }

  // What a developer does: pick the kind, type the number, press the button.
  void Jump(int kind, const std::string& typed) {
    panel->dropdown->SetValue(kind);
    panel->inputField->SetText(typed);
    panel->SkipBtn->Press();
  }

  struct Ids {
    int small, boss, reward;
    bool operator==(const Ids&) const = default;
  };
  static Ids StoredIds() {
    LevelStruct r;
    return {r.SmallId(), r.BossId(), r.RewardId()};
  }

  TestUI* panel = nullptr;
};

TEST_F(TestUITest, BossWithFiveLoadsBossFiveAndLeavesTheOtherNumbers) {
  MakeGameWithPanel();
  Jump(1, "5");
  EXPECT_EQ(lm->nowLevelPath, "Level/Boss/5");
  EXPECT_EQ(level()->PassLevelNum, 6);
  EXPECT_EQ(LevelCount(), 1) << "the old level is gone at once";
  EXPECT_EQ(panel->selectModeType, LevelType::Boss);
  const LevelStruct r;
  EXPECT_EQ(r.NowLevelType(), LevelType::Boss);
  EXPECT_EQ(StoredIds(), (Ids{2, 5, 3}));
  // The rhythm goes on with the old counts, in the same slot.
  EXPECT_EQ(r.SmallCount(), 2);
  EXPECT_EQ(r.BossCount(), 1);
  EXPECT_EQ(r.TotalCount(), 4);
  EXPECT_EQ(World(level()->transform()->position()), vec3(150, 0, 0));
}

TEST_F(TestUITest, EmptyFieldLoadsTheStoredNumberOfTheChosenKind) {
  MakeGameWithPanel();
  Jump(2, "");
  EXPECT_EQ(lm->nowLevelPath, "Level/Reward/3");
  EXPECT_EQ(LevelStruct().NowLevelType(), LevelType::Reward);
  EXPECT_EQ(StoredIds(), (Ids{2, 2, 3}));
  // And back to Small by number, with spaces around it.
  Jump(0, " 4 ");
  EXPECT_EQ(lm->nowLevelPath, "Level/Small/4");
  EXPECT_EQ(StoredIds(), (Ids{4, 2, 3}));
}

// Text that is no level number, or names a level no template has, keeps the
// stored number of the chosen kind; the kind is taken and play restarts there.
TEST_F(TestUITest, UnusableNumbersKeepTheStoredNumberAndSayWhy) {
  const struct {
    std::string typed;
    std::string said;
  } cases[] = {
      {"abc", "is not a level number"}, {"5x", "is not a level number"},          {"2.5", "is not a level number"},
      {"-5", "is not a level number"},  {"+5", "is not a level number"},          {"0", "is not a level number"},
      {"  ", "is not a level number"},  {"99999999999", "is not a level number"}, {"7", "there is no level Boss/7"},
  };
  for (const auto& c : cases) {
    SetUp();
    MakeGameWithPanel();
    LogCapture log;
    Jump(1, c.typed);
    EXPECT_EQ(lm->nowLevelPath, "Level/Boss/2") << c.typed;
    EXPECT_EQ(LevelStruct().NowLevelType(), LevelType::Boss) << c.typed;
    EXPECT_EQ(StoredIds(), (Ids{2, 2, 3})) << c.typed;
    EXPECT_EQ(LevelCount(), 1) << c.typed;
    EXPECT_TRUE(log.Contains(LogChannel::Error, c.said)) << c.typed;
    TearDown();
  }
}

// From the pass until the next level is in play (the boss screen, the camera
// slide) a jump would count the pass for the jumped-to kind or leave the old
// level standing: it is refused, with one line saying so.
TEST_F(TestUITest, NoJumpWhileALevelIsBeingPassed) {
  MakeGameWithPanel();
  gm->PassLevel();
  Frame();
  ASSERT_FALSE(gm->isMayInput);
  for (double wait : {0.0, 0.9}) {  // before the next level loads, and during the slide
    RunFor(wait);
    const std::string path = lm->nowLevelPath;
    const int levels = LevelCount();
    LogCapture log;
    Jump(1, "5");
    EXPECT_EQ(lm->nowLevelPath, path) << wait;
    EXPECT_EQ(LevelCount(), levels) << wait;
    EXPECT_EQ(StoredIds().boss, 2) << wait;
    const auto errors = log.Texts(LogChannel::Error);
    ASSERT_EQ(errors.size(), 1u) << wait;
    EXPECT_NE(errors[0].find("no jump"), std::string::npos) << errors[0];
  }
  ASSERT_TRUE(RunUntil([&] { return gm->isMayInput; }, 2));
  Jump(1, "5");
  EXPECT_EQ(lm->nowLevelPath, "Level/Boss/5") << "once the next level is in play";
}

TEST_F(TestUITest, TheDropDownPicksTheKind) {
  MakeGameWithPanel();
  const struct {
    int index;
    LevelType kind;
  } cases[] = {{1, LevelType::Boss}, {2, LevelType::Reward}, {0, LevelType::Small}};
  for (const auto& c : cases) {
    panel->dropdown->SetValue(c.index);
    EXPECT_EQ(panel->selectModeType, c.kind) << c.index;
  }
  // A stray index from code never leaves a kind the loader cannot name.
  panel->OnDropDownValueChanged(2);
  for (int stray : {3, -1}) {
    panel->OnDropDownValueChanged(stray);
    EXPECT_EQ(panel->selectModeType, LevelType::Reward) << stray;
  }
}

TEST_F(TestUITest, LockAllUnlocksEveryGoods) {
  const auto unlocked = [] {
    int n = 0;
    for (int id = 0; id <= 41; ++id) n += UserData::isUnLockedGoods(id);
    return n;
  };
  // From code, as the game manager offers it.
  MakeGameWithPanel();
  ASSERT_LT(unlocked(), 42);
  gm->TestLockAll();
  EXPECT_EQ(unlocked(), 42);
  // From the panel's button, which names the panel as its target.
  SetUp();
  MakeGameWithPanel();
  ASSERT_LT(unlocked(), 42);
  Named("LockAllBtn")->GetComponent<Button>()->Press();
  EXPECT_EQ(unlocked(), 42);
  EXPECT_FALSE(UserData::isUnLockedGoods(42)) << "only the 42 goods of the catalogue";
}

}  // namespace
}  // namespace pincut::gametest
