// The debug level panel of the real game scene, driven through its controls.
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "game/cutting/Scissor.h"
#include "game/flow/TestUI.h"
#include "tests/play/PlayFixture.h"

namespace pincut::play {
namespace {

// Plays the game scene with and without the debug flag and checks what the panel's controls
// change. The helpers start a debug game and press a control by name, running enough frames for it
// to act. The tests then read the result from the level path, the record or the owned goods.
class DebugPanelPlayTest : public PlayTest {
 protected:
  void StartWithPanel() {
    GameStart start;
    start.debug = true;
    ASSERT_TRUE(StartGame(*scene, start));
    Frames(1);
    ASSERT_NE(level(), nullptr);
  }
  // A press of a panel control, played out over the next frames.
  void Press(const std::string& control) {
    PressLater("Canvas/DebugPanel/" + control, 1);
    // The press is due after one frame and a button acts on the release a frame later, so four
    // frames leave room for the effect.
    Frames(4);
  }
  static bool ScissorShown() {
    Scissor* s = Scissor::Instance;
    // No scissor, or one scaled to zero, counts as not shown.
    return s && s->transform()->localScale().x > 0;
  }
};

TEST_F(DebugPanelPlayTest, OnlyTheDebugStartHasThePanel) {
  ASSERT_TRUE(StartGame(*scene, GameStart()));
  Frames(1);
  EXPECT_TRUE(scene->FindAll<TestUI>(true).empty());
}

TEST_F(DebugPanelPlayTest, TypingANumberAndPressingGoJumpsThereWithoutCutting) {
  StartWithPanel();
  ASSERT_EQ(lm()->nowLevelPath, "Level/Small/1");
  // TypeText names no target, so the field is pressed first.
  Press("InputField");
  scene->System<EventSystem>().TypeText("3");
  Press("SkipBtn");
  EXPECT_EQ(lm()->nowLevelPath, "Level/Small/3");
  EXPECT_EQ(LevelStruct().SmallId(), 3);
  // The jump moves SmallId from 1 to 3 but leaves the count at 1.
  EXPECT_EQ(LevelStruct().TotalCount(), 1);
  EXPECT_FALSE(ScissorShown()) << "a press on the panel is a press on the UI";
}

TEST_F(DebugPanelPlayTest, TheUnlockButtonOwnsEveryGoods) {
  StartWithPanel();
  const auto owned = [] {
    int n = 0;
    // Ids 0 to 41 inclusive make 42 goods, each owned one adding 1.
    for (int id = 0; id <= 41; ++id) n += UserData::isUnLockedGoods(id);
    return n;
  };
  // Were everything owned already, the final check would pass without the button working.
  ASSERT_LT(owned(), 42);
  Press("LockAllBtn");
  EXPECT_EQ(owned(), 42);
}

}  // namespace
}  // namespace pincut::play
