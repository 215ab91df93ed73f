// The search against the game: plans found in forked copies of a running
// level must play the same from a fresh start, and a walkthrough it writes
// must be one the script parser reads back to the same strokes.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/input/ScriptedInput.h"
#include "game/flow/Level.h"
#include "tools/levelcheck/Check.h"
#include "tools/levelcheck/Search.h"

namespace pincut::levelcheck {
namespace {

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override { Resources::SetRoot(std::string(PINCUT_SOURCE_DIR) + "/assets"); }
};

const LevelId kFirst{LevelType::Small, 1};
const LevelId kTwoRopes{LevelType::Small, 2};

// A few passing and a few failing plans of each level: a failing plan plays
// the whole 15 s, so replaying them all would be slow and show nothing more.
constexpr int kSampled = 4;

TEST_F(SearchTest, SingleSwipePlansReplayAsTheSearchPlayedThem) {
  SearchLimits limits;
  SharedCounters counters(1);
  for (const LevelId& level : {kFirst, kTwoRopes}) {
    const std::vector<Plan> plans = SearchPlans(level, 1, limits, counters[0]);
    ASSERT_FALSE(plans.empty()) << level.path();
    int replayed[2] = {0, 0};
    for (const Plan& p : plans) {
      ASSERT_EQ(p.steps.size(), 1u);
      if (replayed[p.passed]++ >= kSampled) continue;
      const Plan again = Replay(level, p);
      EXPECT_EQ(again.passed, p.passed) << level.path() << "\n" << p.Script();
      EXPECT_EQ(again.passFrame, p.passFrame) << level.path() << "\n" << p.Script();
      EXPECT_EQ(again.steps[0].ropes, p.steps[0].ropes) << level.path() << "\n" << p.Script();
    }
    EXPECT_GT(replayed[1], 0) << level.path() << " has a passing swipe";
    EXPECT_GE(counters[0].plans.load(), int64_t(plans.size())) << "the copies count where the terminal reads";
  }
}

// A reward level ends after its second try whatever fell, and pays for the
// pins down then: a plan is a walkthrough only when every pin is. Both tries
// here let the swing go at the same end, over the group the first one took;
// the game ends the level with 3 of its 6 pins down.
TEST_F(SearchTest, ARewardLevelEndedWithFewPinsDownIsNoPass) {
  const LevelId level{LevelType::Reward, 1};
  Plan plan;
  plan.steps.push_back({166, AsPlayed({vec2(0.3f, 9.5f), vec2(8.5f, 9.5f)}), {0}});
  plan.steps.push_back({540, AsPlayed({vec2(0.3f, 9.5f), vec2(8.5f, 9.5f)}), {0}});
  auto sim = LevelSim::Start(level);
  ASSERT_NE(sim->level(), nullptr);
  ASSERT_TRUE(sim->Play(plan.Script()));
  while (!sim->isPassed() && sim->frame() < EndFrame()) sim->Tick();
  ASSERT_TRUE(sim->isPassed()) << "the game ends the level after the second try";
  EXPECT_LE(sim->level()->NowPassLevelNum, sim->level()->PassLevelNum / 2);
  EXPECT_FALSE(sim->isWon());
  sim.reset();
  EXPECT_FALSE(Replay(level, plan).passed) << "the search and its replays count it as no pass";
}

TEST_F(SearchTest, NoInputLeavesTheFirstLevelUnpassed) {
  const Plan alone = PlayAlone(kFirst);
  EXPECT_FALSE(alone.passed);
}

TEST_F(SearchTest, ABudgetOfPlansStopsTheSearchAndSaysSo) {
  SearchLimits limits;
  limits.maxPlans = 3;
  SharedCounters counters(1);
  const std::vector<Plan> plans = SearchPlans(kTwoRopes, 1, limits, counters[0]);
  EXPECT_LE(plans.size(), 3u);
  EXPECT_TRUE(counters[0].isCut.load());
}

TEST(PlanText, TheScriptParserReadsBackTheStrokesThePlanHolds) {
  Plan plan;
  plan.steps.push_back({15, AsPlayed({vec2(-6.30004f, 11.0081f), vec2(-4.7f, -0.00001f)}), {0}});
  plan.steps.push_back({240, AsPlayed({vec2(1.23456f, 2), vec2(3, 4.99999f)}), {1, 2}});
  plan.passed = true;
  plan.passFrame = 300;
  const ScriptParseResult parsed = ScriptedInput::Parse(WalkthroughText(kFirst, plan), "plan");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ASSERT_EQ(parsed.script.events.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const ScriptEvent& e = parsed.script.events[i];
    EXPECT_EQ(e.frame, plan.steps[i].frame);
    EXPECT_EQ(e.frames, kSwipeFrames);
    EXPECT_EQ(vec2(e.from), plan.steps[i].swipe.from);
    EXPECT_EQ(vec2(e.to), plan.steps[i].swipe.to);
  }
  Plan back;
  ASSERT_TRUE(Plan::Decode(plan.Encode(), back));
  EXPECT_EQ(back.Script(), plan.Script());
  EXPECT_EQ(back.steps[1].ropes, RopeSet({1, 2}));
  EXPECT_FALSE(Plan::Decode("{\"passed\": 1}", back)) << "a damaged line is refused, not half read";
}

}  // namespace
}  // namespace pincut::levelcheck
