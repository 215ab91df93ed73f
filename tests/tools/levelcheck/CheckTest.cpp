// Choosing and writing the walkthrough: which passing plans are scored for
// robustness, a rewrite that leaves an unchanged walkthrough alone, and the
// key to the level file that the content generator reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/Resources.h"
#include "tools/levelcheck/Check.h"

namespace pincut::levelcheck {
namespace {

// A passing plan of one swipe per entry of `cuts`, pressed at `frame`.
Plan PlanOf(std::vector<RopeSet> cuts, int64_t frame, int keys = 0) {
  Plan p;
  for (RopeSet& c : cuts) {
    p.steps.push_back({frame, AsPlayed({vec2(-1, 5), vec2(1, 5)}), c});
    // Also runs after the last swipe, so one swipe pressed at 61 gives a passFrame of 61 + 60 +
    // 100 = 221.
    frame += 60;
  }
  p.passed = true;
  p.passFrame = frame + 100;
  p.keys = keys;
  return p;
}

// Turns picked pointers back into positions by pointer subtraction, which holds only while they
// point into `plans` itself and not into copies.
std::vector<size_t> Indices(const std::vector<Plan>& plans, const std::vector<const Plan*>& picked) {
  std::vector<size_t> out;
  for (const Plan* p : picked) out.push_back(size_t(p - plans.data()));
  return out;
}

TEST(SpreadCandidates, EverySetOfCutsGetsItsShareSpreadOverItsPressTimes) {
  struct Case {
    const char* what;
    std::vector<Plan> plans;
    int keysHeld;
    size_t count;
    std::vector<size_t> expected;
  };
  // Makes n plans with the same cut, pressed 15 frames apart: 61, 76, 91 and so on.
  auto times = [](RopeSet cut, int n, int keys = 0) {
    std::vector<Plan> out;
    for (int i = 0; i < n; ++i) out.push_back(PlanOf({cut}, 61 + 15 * i, keys));
    return out;
  };
  // Keeps the order of the parts, so the expected positions count straight through them: after a
  // part of 5 plans, the next part begins at 5.
  auto join = [](std::vector<std::vector<Plan>> parts) {
    std::vector<Plan> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  // Two sets of 5 plans with 4 asked get 2 each, the first and last of each: 0, 4 and 5, 9. With
  // sets of 1 and 9, the first can fill only one place, so the second gets three: 1, 5, 9.
  const Case cases[] = {
      {"none", {}, 0, 4, {}},
      {"fewer than asked: all", times({0}, 3), 0, 8, {0, 1, 2}},
      {"one set: first, last and evenly between", times({0}, 10), 0, 4, {0, 3, 6, 9}},
      {"one asked: the first", times({0}, 10), 0, 1, {0}},
      {"two sets share alike", join({times({0}, 5), times({1}, 5)}), 0, 4, {0, 4, 5, 9}},
      {"a small set leaves its share to the next", join({times({0}, 1), times({1}, 9)}), 0, 4, {0, 1, 5, 9}},
      {"more sets than asked: the first plan of the first sets",
       join({times({0}, 2), times({1}, 2), times({2}, 2)}),
       0,
       2,
       {0, 2}},
      {"the order of the steps makes another set",
       {PlanOf({{0}, {1}}, 61), PlanOf({{1}, {0}}, 61), PlanOf({{0}, {1}}, 76)},
       0,
       2,
       {0, 1}},
      {"plans short of the keys are left out when the first takes them",
       join({times({0}, 2, 1), times({1}, 2, 0), times({2}, 1, 1)}),
       1,
       8,
       {0, 1, 4}},
      {"when none takes the keys every plan is a candidate", join({times({0}, 2), times({1}, 1)}), 1, 8, {0, 1, 2}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Indices(c.plans, SpreadCandidates(c.plans, c.keysHeld, c.count)), c.expected) << c.what;
}

// A file that cannot be opened reads as empty text, so it shows up as a failed comparison.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(WriteWalkthrough, AWalkthroughWithTheSameSwipesIsLeftAsItIs) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "levelcheck-write";
  std::filesystem::remove_all(dir);
  const std::filesystem::path file = dir / "Small" / "3.txt";
  const LevelId level{LevelType::Small, 3};
  const Plan plan = PlanOf({{0}, {1, 2}}, 61);

  ASSERT_EQ(WriteWalkthrough(file, level, plan), Written::kWritten) << "the folder is made";
  EXPECT_EQ(Read(file), WalkthroughText(level, plan));

  // An author's note in the file survives a rewrite that changes nothing.
  const std::string noted = "# a note of the author\n" + Read(file);
  std::ofstream(file, std::ios::trunc) << noted;
  EXPECT_EQ(WriteWalkthrough(file, level, plan), Written::kUnchanged);
  EXPECT_EQ(Read(file), noted);

  Plan later = plan;
  later.steps[1].frame += 1;
  EXPECT_EQ(WriteWalkthrough(file, level, later), Written::kWritten);
  EXPECT_EQ(Read(file), WalkthroughText(level, later));

  // The same swipes keyed to another version of the level file: written
  // again, or the content generator would drop the plan as stale.
  std::string stale = Read(file);
  const size_t key = stale.find("(FNV-1a 64 of the file): ");
  ASSERT_NE(key, std::string::npos) << stale;
  stale[stale.find('\n', key) - 1] ^= 1;
  std::ofstream(file, std::ios::trunc) << stale;
  EXPECT_EQ(WriteWalkthrough(file, level, later), Written::kWritten);
  EXPECT_EQ(Read(file), WalkthroughText(level, later));

  // A folder where the file should be: said, not taken for written.
  std::filesystem::create_directories(dir / "Small" / "4.txt");
  EXPECT_EQ(WriteWalkthrough(dir / "Small" / "4.txt", level, plan), Written::kFailed);
  std::filesystem::remove_all(dir);
}

// The content generator keeps a shipped walkthrough of ours only while its key
// line is the one it computes for the level file it writes: every one shipped
// must carry the line the checker writes for that file today.
TEST(WalkthroughText, EveryShippedCheckerPlanIsKeyedAsTheCheckerKeysItsLevel) {
  const std::filesystem::path assets = std::filesystem::path(PINCUT_SOURCE_DIR) / "assets";
  Resources::SetRoot(assets.string());
  int ours = 0;
  for (const char* kind : {"Small", "Boss", "Reward"}) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(assets / "scripts" / kind, ec)) {
      const std::string text = Read(entry.path());
      if (text.find("# Written by tools/levelcheck") == std::string::npos) continue;
      const std::optional<LevelId> level = LevelId::Parse(std::string(kind) + "/" + entry.path().stem().string());
      ASSERT_TRUE(level) << entry.path();
      const std::string made = WalkthroughText(*level, Plan{});
      const size_t at = made.find("# Keyed to ");
      ASSERT_NE(at, std::string::npos) << made;
      const std::string line = made.substr(at, made.find('\n', at) + 1 - at);
      EXPECT_NE(text.find(line), std::string::npos) << entry.path() << " lacks " << line;
      ++ours;
    }
  }
  if (ours == 0) GTEST_SKIP() << "no walkthrough written by the checker ships now";
}

// A player's swipe is a little off and a little late: every perturbed replay
// keeps within 0.3 units of the plan's stroke, measured across it, and 12
// frames of its press, and the extremes are among them (a stroke 0.29 from
// its hook must fail a replay 0.3 off).
TEST(Perturbations, ShiftEachSwipeUpToAThirdAcrossItAndUpTo12FramesLate) {
  Plan plan = PlanOf({{0}, {1}}, 61);
  plan.steps[1].swipe = AsPlayed({vec2(2, -1), vec2(2, 3)});  // an upright stroke: the shift is sideways
  const std::vector<Plan> all = Perturbations({LevelType::Small, 8}, plan, 20);
  ASSERT_EQ(all.size(), 20u + 12u);
  float least = 1, most = -1;
  int64_t earliest = 1000, latest = -1;
  for (size_t run = 0; run < 20; ++run) {
    const Step &a = all[run].steps[0], &b = all[run].steps[1];
    EXPECT_NEAR(a.swipe.from.x, plan.steps[0].swipe.from.x, 0.01f) << "a level stroke moves up or down only";
    const float shift = a.swipe.from.y - plan.steps[0].swipe.from.y;
    EXPECT_NEAR(a.swipe.to.y - plan.steps[0].swipe.to.y, shift, 0.01f);
    EXPECT_NEAR(b.swipe.from.y, plan.steps[1].swipe.from.y, 0.01f) << "an upright one sideways only";
    EXPECT_LE(std::abs(b.swipe.from.x - 2), 0.301f);
    least = std::min(least, shift);
    most = std::max(most, shift);
    const int64_t delay = a.frame - plan.steps[0].frame;
    EXPECT_GE(delay, 0);
    EXPECT_LE(delay, 12);
    earliest = std::min(earliest, delay);
    latest = std::max(latest, delay);
    EXPECT_GE(b.frame, a.frame + a.frames + 24) << "the second swipe after the first";
  }
  EXPECT_NEAR(least, -0.3f, 0.01f);
  EXPECT_NEAR(most, 0.3f, 0.01f);
  EXPECT_EQ(earliest, 0);
  EXPECT_EQ(latest, 12);
  for (int late = 1; late <= 12; ++late) {
    const Plan& p = all[size_t(19 + late)];
    EXPECT_EQ(p.steps[0].frame, plan.steps[0].frame + late);
    EXPECT_EQ(p.steps[1].frame, plan.steps[1].frame + late);
    EXPECT_EQ(p.steps[0].swipe.from, plan.steps[0].swipe.from);
  }
}

}  // namespace
}  // namespace pincut::levelcheck
