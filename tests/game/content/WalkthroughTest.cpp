// Every shipped level, played headless in the game scene: its walkthrough
// passes it from a fresh store, and left alone it stays unpassed (nothing in
// a level may knock its pins over by itself).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "game/GameSession.h"
#include "game/cutting/Rope3D.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/pieces/Ball.h"
#include "tests/game/content/ShippedLevels.h"

namespace pincut {
namespace {

using LevelCase = ShippedLevel;

constexpr float kFrame = 1.0f / 60;

// Where the pieces are, for a failure message.
std::string Describe(Level* level) {
  std::ostringstream out;
  if (!level) return "no level";
  out << "pins " << level->NowPassLevelNum << "/" << level->PassLevelNum << ", ropes left " << level->RopeCount;
  if (Transform* pins = level->transform()->Find("TargetParent"))
    for (int i = 0; i < pins->childCount(); ++i) {
      const vec3 p = pins->GetChild(i)->position();
      const vec3 e = pins->GetChild(i)->localEulerAngles();
      out << "\n  " << pins->GetChild(i)->gameObject()->name << " at " << p.x << ", " << p.y << ", " << p.z
          << " turned " << e.x << ", " << e.y << ", " << e.z;
    }
  for (Ball* b : Level::FindAllBalls()) {
    const vec3 p = b->transform()->position();
    out << "\n  " << b->gameObject()->name << " at " << p.x << ", " << p.y << ", " << p.z;
  }
  return out.str();
}

class WalkthroughTest : public ::testing::TestWithParam<LevelCase> {
 protected:
  void SetUp() override {
    Preferences::OpenInMemory();
    Screen::SetSize(540, 960);
    GameStart start;
    start.testKind = GetParam().kind;
    start.testNumber = GetParam().number;
    ASSERT_TRUE(StartGame(scene_, start));
  }
  void TearDown() override {
    Log::SetGameEnabled(true);
    Preferences::Close();
  }

  Level* CurrentLevel() {
    GameManager* gm = GameManager::Instance;
    return gm && gm->levelManager ? gm->levelManager->nowLevel.get() : nullptr;
  }

  // Ticks until a pass was accepted or `frames` have run; the level played.
  Level* Play(int frames) {
    scene_.Tick(kFrame);
    Ref<Level> first = CurrentLevel();
    for (int f = 1; f < frames && GameManager::Instance->passCount == 0; ++f) scene_.Tick(kFrame);
    return first;
  }

  Scene scene_;
};

TEST_P(WalkthroughTest, TheWalkthroughPassesTheLevel) {
  const LevelCase& c = GetParam();
  auto parsed = ScriptedInput::LoadFile(std::string(PINCUT_SOURCE_DIR) + "/assets/scripts/" + c.name() + ".txt");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ScriptedInput::Attach(scene_, parsed.script);
  Level* level = Play(60 * 15);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(GameManager::Instance->passCount, 1) << Describe(level);
  if (c.kind != LevelType::Reward) {
    EXPECT_EQ(level->NowPassLevelNum, level->PassLevelNum) << "passed by its pins: " << Describe(level);
  } else {
    // One group of pins per try: the second try was played and paid off too.
    Rope3D* rope = level->GetItems<Rope3D>().front();
    ASSERT_TRUE(rope->twoRopeForReward);
    EXPECT_TRUE(rope->twoRopeForReward->activeSelf()) << "the second try never came";
    EXPECT_GT(level->NowPassLevelNum, level->PassLevelNum / 2) << Describe(level);
  }
}

TEST_P(WalkthroughTest, LeftAloneTheLevelStaysUnpassed) {
  Level* level = Play(60 * 15);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(GameManager::Instance->passCount, 0) << Describe(level);
  EXPECT_LT(level->NowPassLevelNum, level->PassLevelNum) << Describe(level);
  EXPECT_EQ(level->RopeCount, static_cast<int>(level->GetItems<Rope3D>().size())) << "no rope tore by itself";
}

INSTANTIATE_TEST_SUITE_P(Levels, WalkthroughTest, ::testing::ValuesIn(ShippedLevels()), [](const auto& info) {
  return std::string(LevelTypeName(info.param.kind)) + std::to_string(info.param.number);
});

}  // namespace
}  // namespace pincut
