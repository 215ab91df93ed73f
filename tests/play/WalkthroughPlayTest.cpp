// Every shipped walkthrough, played as `pincut --level Kind/N --script
// assets/scripts/Kind/N.txt` plays it from a fresh store: it passes its level,
// and the game goes on as after any pass of that kind. And every shipped level
// left alone stays unpassed: a level that passes by itself is no puzzle.
#include <filesystem>

#include "tests/play/PlayFixture.h"

namespace pincut::play {
namespace {

namespace fs = std::filesystem;

std::optional<LevelType> KindNamed(const std::string& name) {
  for (LevelType kind : {LevelType::Small, LevelType::Boss, LevelType::Reward})
    if (name == LevelTypeName(kind)) return kind;
  return std::nullopt;
}

// Kind/N of every file under `dir`/<Kind>/<N>.<extension>, sorted.
std::vector<LevelName> Shipped(const fs::path& dir, const std::string& extension) {
  std::vector<LevelName> out;
  std::error_code ec;
  for (const auto& folder : fs::directory_iterator(dir, ec)) {
    const std::optional<LevelType> kind = KindNamed(folder.path().filename().string());
    if (!kind) continue;
    for (const auto& file : fs::directory_iterator(folder.path(), ec)) {
      if (file.path().extension() != extension) continue;
      const std::string stem = file.path().stem().string();
      if (stem.empty() || stem.find_first_not_of("0123456789") != std::string::npos) continue;
      out.push_back({*kind, std::stoi(stem)});
    }
  }
  std::sort(out.begin(), out.end(), [](const LevelName& a, const LevelName& b) {
    return std::make_pair(int(a.kind), a.number) < std::make_pair(int(b.kind), b.number);
  });
  return out;
}

std::vector<LevelName> Walkthroughs() { return Shipped(fs::path(AssetsDir()) / "scripts", ".txt"); }

constexpr int kPassWithinFrames = 60 * 20;

class WalkthroughPlayTest : public PlayTest, public ::testing::WithParamInterface<LevelName> {};

TEST_P(WalkthroughPlayTest, PassesItsLevelFromAFreshStore) {
  const LevelName& name = GetParam();
  StartGameScene(name);
  ASSERT_EQ(lm()->nowLevelPath, "Level/" + name.path());
  PlayWalkthrough(name);
  Ref<Level> played = level();
  ASSERT_TRUE(RunUntil([] { return passes() > 0; }, kPassWithinFrames)) << Describe(played);
  EXPECT_EQ(passes(), 1);
  EXPECT_TRUE(played->isPassed);
  if (name.kind != LevelType::Reward) {
    EXPECT_EQ(played->NowPassLevelNum, played->PassLevelNum) << "passed by its pins: " << Describe(played);
  }

  if (played->isBossLevel || name.kind == LevelType::Reward) {
    ASSERT_TRUE(RunUntil([] { return levelDone(); }, 10));
    // The screen's offer: a lucky box carried opens the lucky-box offer (no
    // pass screen of its own); else a reward level's video, the key progress
    // of a boss level that held a key, or the plain screen.
    const auto r = Report();
    if (r["LuckyBoxNumber"] > 0) {
      EXPECT_TRUE(r["passUI"].is_null()) << r["passUI"];
    } else {
      std::string offer = "Normal";
      if (name.kind == LevelType::Reward)
        offer = "WachVideo";
      else if (r["NowKeyNumber"] > 0)
        offer = "KeyPropress";
      EXPECT_EQ(r["passUI"], offer);
    }
    EXPECT_EQ(Report()["TotalCount"], 1) << "the record waits for Next";
  } else {
    ASSERT_TRUE(RunUntil([&] { return !played; }, 120)) << "the camera slides on and the level goes";
    const auto r = Report();
    EXPECT_EQ(r["TotalCount"], 2);
    EXPECT_EQ(r["level"], "Level/" + name.path()) << "test mode loads its level again";
    EXPECT_EQ(r["levelX"], 50);
    EXPECT_EQ(CameraPosition(), CameraAt(50));
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, WalkthroughPlayTest, ::testing::ValuesIn(Walkthroughs()), [](const auto& info) {
  return std::string(LevelTypeName(info.param.kind)) + std::to_string(info.param.number);
});

std::vector<LevelName> Levels() { return Shipped(fs::path(AssetsDir()) / "Level", ".json"); }

// As long as a pass counts for the level checker.
constexpr int kAloneFrames = 60 * 15 + 1;

class NoInputPlayTest : public PlayTest, public ::testing::WithParamInterface<LevelName> {};

TEST_P(NoInputPlayTest, StaysUnpassedFor15SecondsWithNoInput) {
  const LevelName& name = GetParam();
  StartGameScene(name);
  ASSERT_EQ(lm()->nowLevelPath, "Level/" + name.path());
  Ref<Level> played = level();
  EXPECT_FALSE(RunUntil([] { return passes() > 0; }, kAloneFrames)) << Describe(played);
  EXPECT_FALSE(played && played->isPassed);
}

INSTANTIATE_TEST_SUITE_P(Shipped, NoInputPlayTest, ::testing::ValuesIn(Levels()), [](const auto& info) {
  return std::string(LevelTypeName(info.param.kind)) + std::to_string(info.param.number);
});

TEST(ShippedContent, EveryLevelHasAWalkthrough) {
  const std::vector<LevelName> levels = Levels();
  ASSERT_FALSE(levels.empty());
  for (const LevelName& l : levels)
    EXPECT_TRUE(fs::exists(WalkthroughFile(l))) << "no walkthrough for Level/" << l.path();
  EXPECT_EQ(Walkthroughs().size(), levels.size()) << "a walkthrough without its level";
}

}  // namespace
}  // namespace pincut::play
